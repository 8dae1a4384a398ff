/*
 * Checks the type descriptions built from the fixtures: lookup by name, member order, flags and
 * marks, access to live objects, and creation by type. Access follows one path: find the member on
 * a TypeInfo, get an untyped pointer from InstanceOf, then pass values as std::any. The Ref tests
 * at the end cover references that turn null when their target is destroyed.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "tests/engine/reflect/ReflectFixtures.h"

using namespace reflect_test;
using engine::TypeOf;

TEST(TypeInfo, ModulesHoldTypesInOrderAndFindThemByName) {
    const engine::CodeModule& m = Module();
    EXPECT_EQ(m.fullName(), "reflect_test, Version=2.1.0");
    // Animal, Dog and the enum Mood, in the order they were added.
    ASSERT_EQ(m.types().size(), 3u);
    EXPECT_EQ(m.types()[0], &TypeOf<Animal>());
    EXPECT_EQ(m.types()[1], &TypeOf<Dog>());
    auto& registry = engine::TypeRegistry::Instance();
    EXPECT_EQ(registry.FindType("reflect_test::Dog"), &TypeOf<Dog>());
    // The short name works as well as the qualified one.
    EXPECT_EQ(registry.FindType("Dog"), &TypeOf<Dog>());
    std::string error;
    EXPECT_EQ(registry.FindType("Cat", &error), nullptr);
    EXPECT_NE(error.find("unknown type \"Cat\""), std::string::npos);
    // Registering again is a no-op that returns the same module.
    EXPECT_EQ(&Module(), &m);
}

TEST(TypeInfo, MembersAreDeclaredInOrderWithFlagsAndMarks) {
    Module();
    const engine::TypeInfo& dog = TypeOf<Dog>();
    EXPECT_EQ(dog.base(), &TypeOf<Animal>());
    EXPECT_TRUE(dog.IsA(TypeOf<engine::Object>()));
    EXPECT_FALSE(TypeOf<Animal>().IsA(dog));
    std::vector<std::string> names;
    for (const auto& f : dog.fields()) names.push_back(f.name);
    EXPECT_EQ(names, (std::vector<std::string>{"barks", "mood", "settings", "scores", "friendRef",
                                               "_secret", "cache", "onBark"}));
    const engine::TypeInfo* owner = nullptr;
    // The search goes on into the base type, and owner receives the type that declares the field,
    // here Animal.
    const engine::FieldInfo* speed = dog.FindField("speed", &owner);
    ASSERT_NE(speed, nullptr);
    EXPECT_EQ(owner, &TypeOf<Animal>());
    ASSERT_EQ(speed->marks.size(), 2u);
    // Casting to a reference throws if the mark is of another type, so a wrong mark cannot pass
    // unnoticed.
    EXPECT_EQ(dynamic_cast<const GroupMark&>(*speed->marks[1]).group, "Debug");
    EXPECT_FALSE(dog.FindField("_secret")->isPublic());
    EXPECT_TRUE(dog.FindField("_secret")->serialized());
    EXPECT_FALSE(dog.FindField("cache")->serialized());
    EXPECT_TRUE(dog.FindField("population")->isStatic());
}

TEST(TypeInfo, FieldsPropertiesAndMethodsWorkOnInstances) {
    Module();
    Dog dog;
    const engine::TypeInfo& type = TypeOf<Dog>();
    // The pointer must be that of the type declaring the member: Dog's for barks, but Animal's for
    // the inherited speed below.
    void* self = type.InstanceOf(dog);
    type.FindField("barks")->Set(self, std::any(4));
    EXPECT_EQ(dog.barks, 4);
    EXPECT_EQ(std::any_cast<float>(type.FindField("speed")->Get(TypeOf<Animal>().InstanceOf(dog))),
              2.0f);

    const engine::PropertyInfo* nick = type.FindProperty("nickname");
    nick->set(self,
              std::any(std::string("Rex")));  // the setter takes a view; the string still fits
    EXPECT_EQ(std::any_cast<std::string>(nick->get(self)), "Rex");
    EXPECT_FALSE(type.FindProperty("age")->canWrite());

    const engine::MethodInfo* bark = type.FindMethod("Bark");
    const std::any args[] = {std::any(3)};
    // barks was set to 4 above, so 4 + 3 gives 7.
    EXPECT_EQ(std::any_cast<int>(bark->Invoke(self, args)), 7);
    // A wrong number of arguments and a wrong argument type fail with different exceptions,
    // invalid_argument here and bad_any_cast below.
    EXPECT_THROW(bark->Invoke(self), std::invalid_argument);
    const std::any wrong[] = {std::any(std::string("x"))};
    EXPECT_THROW(bark->Invoke(self, wrong), std::bad_any_cast);
    type.FindMethod("Sit")->Invoke(self);
    EXPECT_EQ(dog.sits, 1);
}

TEST(TypeInfo, ObjectsCanBeCreatedByType) {
    Module();
    // Create returns a raw pointer that the caller owns, so it goes straight into a unique_ptr.
    std::unique_ptr<engine::Object> made(TypeOf<Dog>().Create());
    ASSERT_NE(dynamic_cast<Dog*>(made.get()), nullptr);
    // Compares addresses, since a type is identified by its single TypeInfo object.
    EXPECT_EQ(&made->GetType(), &TypeOf<Dog>());
}

TEST(Ref, ReadsNullOnceTheTargetIsGone) {
    engine::Ref<Animal> ref;
    EXPECT_FALSE(ref.wasAssigned());
    {
        Dog dog;
        ref = &dog;
        EXPECT_EQ(ref.get(), &dog);
        engine::Ref<Dog> typed = &dog;
        // A reference to a derived type converts to one of its base and still equals a reference
        // to the same object.
        engine::Ref<Animal> widened = typed;
        EXPECT_TRUE(widened == ref);
    }
    EXPECT_EQ(ref.get(), nullptr);
    EXPECT_TRUE(ref == nullptr);
    // Stays true after the target is gone, which tells a lost target from a reference that was
    // never set.
    EXPECT_TRUE(ref.wasAssigned());
}

TEST(Ref, ComparesWithPointersOfRelatedTypes) {
    Dog dog;
    engine::Ref<Dog> ref = &dog;
    // Base and const pointers to the same dog must compare equal to the reference without a cast.
    Animal* asAnimal = &dog;
    const Dog* asConst = &dog;
    EXPECT_TRUE(ref == asAnimal);
    EXPECT_TRUE(ref == asConst);
    EXPECT_FALSE(ref != &dog);
    EXPECT_TRUE(asAnimal == ref);  // either order
}
