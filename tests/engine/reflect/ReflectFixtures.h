/*
 * Declares a small class hierarchy, an enum and a struct whose members are described to the
 * reflection system, and registers the classes and the enum through Module(). The tests compare
 * names, field order, marks and default values exactly, so a change to any of these here also
 * changes what they must expect.
 */
#pragma once
// Small reflected types shared by the reflection tests.

#include <string>
#include <vector>

#include "engine/reflect/CodeModule.h"
#include "engine/reflect/HandlerList.h"
#include "engine/reflect/Mark.h"
#include "engine/reflect/TypeRegistry.h"

namespace reflect_test {

// Carries a text, so that several marks of the same type on one member can be told apart.
struct GroupMark : engine::Mark {
    explicit GroupMark(std::string g) : group(std::move(g)) {}
    std::string group;
};

// The gaps make an enumerator's position differ from its number: Alert is second but has the value
// 3.
enum class Mood { Calm = 0, Alert = 3, Panic = 7 };

// Used as a field of Dog but not added in Module(), so it does not count among the module's types.
struct Settings {
    ENGINE_STRUCT(Settings)
    int count = 1;
    std::string label = "none";
    static void Reflect(engine::TypeBuilder<Settings>& t) {
        t.Field("count", &Settings::count);
        t.Field("label", &Settings::label);
    }
};

class Animal : public engine::Object {
    ENGINE_TYPE(Animal, engine::Object)
public:
    float speed = 2;
    static inline int population = 0;
    static void Reflect(engine::TypeBuilder<Animal>& t) {
        // Marks keep the order in which they are chained: Motion has index 0 and Debug index 1.
        t.Field("speed", &Animal::speed).Mark<GroupMark>("Motion").Mark<GroupMark>("Debug");
        t.StaticField("population", &Animal::population);
    }
};

class Dog : public Animal {
    ENGINE_TYPE(Dog, Animal)
public:
    int barks = 0;
    Mood mood = Mood::Calm;
    Settings settings;
    std::vector<int> scores;
    engine::Ref<Animal> friendRef;
    int _secret = 5;
    float cache = 0;
    engine::HandlerList onBark;

    // Returns the running total, not the count of this call: with barks at 4, Bark(3) returns 7.
    int Bark(int times) { return barks += times; }
    void Sit() { ++sits; }
    // Not reflected; tests read it directly to see whether Sit ran.
    int sits = 0;
    const std::string& nickname() const { return nickname_; }
    // Takes a view while the getter returns a string, so a property write holding a std::string
    // has to be converted.
    void SetNickname(std::string_view n) { nickname_ = n; }
    int age() const { return 3; }

    // Lists only Dog's own members; speed and population are found through the base type.
    static void Reflect(engine::TypeBuilder<Dog>& t) {
        t.Field("barks", &Dog::barks);
        t.Field("mood", &Dog::mood);
        t.Field("settings", &Dog::settings);
        t.Field("scores", &Dog::scores);
        t.Field("friendRef", &Dog::friendRef);
        // Recorded as not public, whatever its C++ access, but still serialized.
        t.PrivateField("_secret", &Dog::_secret);
        // Passing Public alone leaves out serialization, so cache can be found but is not marked
        // as saved.
        t.Field("cache", &Dog::cache, engine::FieldFlags::Public);
        t.Field("onBark", &Dog::onBark);
        t.Property("nickname", &Dog::nickname, &Dog::SetNickname);
        // Without a setter the property is read-only.
        t.Property("age", &Dog::age);
        t.Method("Bark", &Dog::Bark);
        t.Method("Sit", &Dog::Sit).Mark<GroupMark>("Tricks");
    }

private:
    std::string nickname_;
};

// May be called by every test in any order: registering again returns the module that already
// exists.
inline const engine::CodeModule& Module() {
    return engine::TypeRegistry::Instance().Register(
        "reflect_test", "2.1.0", [](engine::CodeModule& m) {
            m.Add<Animal>("reflect_test::Animal");
            m.Add<Dog>("reflect_test::Dog");
            m.AddEnum<Mood>("reflect_test::Mood",
                            {{"Calm", Mood::Calm}, {"Alert", Mood::Alert}, {"Panic", Mood::Panic}});
        });
}

}  // namespace reflect_test
