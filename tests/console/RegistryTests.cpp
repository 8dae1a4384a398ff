// The registry of published members and their discovery: keys, groups and their order, the guards
// that make missing items and missing targets harmless, and discovery of every mark and member
// kind over code modules of the tests' own.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "console/core/DebugAction.h"
#include "console/core/DebugConsole.h"
#include "console/core/ReflectionCore.h"
#include "console/core/attributes/DebuggableAttribute.h"
#include "engine/reflect/TypeRegistry.h"

namespace {

using OrvoGames::OrvoConsole::DebugConsole;
using OrvoGames::OrvoConsole::NullReferenceError;
using OrvoGames::OrvoConsole::PropertyMeta;
using OrvoGames::OrvoConsole::ReflectionCore;
using OrvoGames::OrvoConsole::Core::DebugAction;
using OrvoGames::OrvoConsole::Core::Attributes::DebuggableActionAttribute;
using OrvoGames::OrvoConsole::Core::Attributes::DebuggableFieldAttribute;

// A published base and a type that inherits its marked field.
class Tuned : public engine::Object {
    // Ties the type to its base for reflection. Derived names this type as its own base in the
    // same way, which is how the marks declared here are found for it too.
    ENGINE_TYPE(Tuned, engine::Object)
public:
    float speed = 1;
    int both = 0;
    // Storage behind the WriteOnly setter, so tests can see what was written. It is also marked as
    // a field itself, but must not be listed.
    int hidden = 0;
    // The two statics live as long as the process and are not reset by the fixture, so a test that
    // checks them sets them to zero first.
    static inline int counter = 0;
    static inline int calls = 0;
    int ReadOnly() const { return 7; }
    void WriteOnly(int v) { hidden = v; }
    void Poke() { ++calls; }
    void Takes(int) {}
    static void Bump() { ++counter; }

    // Describes the members to reflection. The order of these calls matters: discovery lists a
    // group's members in it, and a test compares the complete order for "Tuning".
    static void Reflect(engine::TypeBuilder<Tuned>& t) {
        t.Field("speed", &Tuned::speed).Mark<DebuggableFieldAttribute>("Tuning");
        // Two marks on one field, so that it must appear in both groups.
        t.Field("both", &Tuned::both)
            .Mark<DebuggableFieldAttribute>("A")
            .Mark<DebuggableFieldAttribute>("B", "A");
        // Carries the same mark as speed but is declared with just the Serialized flag, and
        // discovery is expected to leave it out.
        t.Field("hidden", &Tuned::hidden, engine::FieldFlags::Serialized)
            .Mark<DebuggableFieldAttribute>("Tuning");
        // A mark without a group name, on a static field that can be read and written without a
        // target.
        t.StaticField("counter", &Tuned::counter).Mark<DebuggableFieldAttribute>();
        t.Property("ReadOnly", &Tuned::ReadOnly).Mark<DebuggableFieldAttribute>("Tuning");
        // The getter is null, so the record has a setter and no way to read.
        t.Property("WriteOnly", nullptr, &Tuned::WriteOnly)
            .Mark<DebuggableFieldAttribute>("Tuning");
        t.Method("Poke", &Tuned::Poke).Mark<DebuggableActionAttribute>("Tuning");
        // Marked as an action although the method needs an argument. It is still listed, and the
        // failure comes when it is invoked.
        t.Method("Takes", &Tuned::Takes).Mark<DebuggableActionAttribute>("Tuning");
        t.StaticMethod("Bump", &Tuned::Bump).Mark<DebuggableActionAttribute>("Tuning");
    }
};

// Adds nothing of its own. Scanning it finds the marks of its base a second time, which tests that
// repeated finds replace a record instead of adding another.
class Derived : public Tuned {
    ENGINE_TYPE(Derived, Tuned)
};

// Carries marks, but lives in a module named like the engine's own.
class EngineSide : public engine::Object {
    ENGINE_TYPE(EngineSide, engine::Object)
public:
    int value = 0;
    static void Reflect(engine::TypeBuilder<EngineSide>& t) {
        t.Field("value", &EngineSide::value).Mark<DebuggableFieldAttribute>("EngineSide");
    }
};

// Makes a record by hand over an int owned by the caller, without any reflection. The accessors
// keep the pointer, so the int must outlive their use. They ignore the object they are given: when
// an instance item without a target does nothing, it is the registry that refused and not the
// accessor.
PropertyMeta Meta(const std::string& name, int* storage, bool isStatic = true) {
    PropertyMeta m;
    m.propertyName = name;
    m.propertyType = &engine::TypeOf<int>();
    m.isStatic = isStatic;
    m.Get = [storage](engine::Object*) { return std::any(*storage); };
    // The cast throws if the value does not hold an int, so a write of the wrong type cannot pass
    // unnoticed.
    m.Set = [storage](engine::Object*, const std::any& v) { *storage = std::any_cast<int>(v); };
    return m;
}

// Returns the names in the map's own order, so that tests can check the position of items as well
// as their presence.
std::vector<std::string> Keys(const DebugConsole::ItemMap& items) {
    std::vector<std::string> out;
    for (const auto& [name, meta] : items) out.push_back(name);
    return out;
}

std::vector<std::string> Groups() {
    std::vector<std::string> out;
    for (const auto& [name, items] : DebugConsole::DebugGroups()) out.push_back(name);
    return out;
}

// The registry is shared by the whole process. It is cleared before each test for a known start,
// and after it so that records pointing to a test's local variables do not reach the next one.
class Registry : public ::testing::Test {
protected:
    void SetUp() override { DebugConsole::ResetForTesting(); }
    void TearDown() override { DebugConsole::ResetForTesting(); }
};

TEST_F(Registry, ReplacingAnItemKeepsItsPlaceAndEveryRegistrationNotifies) {
    int a = 1, b = 2, c = 3, notified = 0;
    DebugConsole::SubscribeDebugItemChanged([&] { ++notified; });
    DebugConsole::RegisterDebugProperty("G", Meta("a", &a));
    DebugConsole::RegisterDebugProperty("", Meta("b", &b));
    DebugConsole::RegisterDebugProperty("G", Meta("c", &c));
    // The key "a" is registered again, now over c. Reading it must give 3 instead of 1, it must
    // stay ahead of "c", and the replacement counts as the fourth notification.
    DebugConsole::RegisterDebugProperty("G", Meta("a", &c));
    EXPECT_EQ(notified, 4);
    EXPECT_EQ(Groups(), (std::vector<std::string>{"G", ""}));
    EXPECT_EQ(Keys(DebugConsole::DebugGroups().at("G")), (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(DebugConsole::Get<int>("G", "a", nullptr), 3);
    EXPECT_EQ(DebugConsole::Get<int>("", "b", nullptr), 2);
}

TEST_F(Registry, MissingItemsAndInstanceItemsWithoutTargetAreHarmless) {
    int v = 5;
    DebugConsole::RegisterDebugProperty("G", Meta("instance", &v, false));
    // An unknown item, or an unknown group on the next line, reads as the default value of the
    // requested type.
    EXPECT_EQ(DebugConsole::Get<int>("G", "never", nullptr), 0);
    EXPECT_EQ(DebugConsole::Get<int>("none", "never", nullptr), 0);
    // Writing to or invoking an unknown item must simply return; an exception here would fail the
    // test.
    DebugConsole::Set<int>("G", "never", 9, nullptr);
    DebugConsole::Invoke("G", "never", nullptr);
    // The storage holds 5, so a result of 0 shows that the getter was not run without a target.
    // The write below is dropped in the same way.
    EXPECT_EQ(DebugConsole::Get<int>("G", "instance", nullptr), 0);
    DebugConsole::Set<int>("G", "instance", 9, nullptr);
    EXPECT_EQ(v, 5);
    // Unlike reading and writing, asking for the target type of an unknown item is an error.
    EXPECT_THROW(DebugConsole::GetTargetType("G", "never"), std::out_of_range);
    EXPECT_EQ(DebugConsole::Get<std::string>("G", "never", nullptr), "");
}

TEST_F(Registry, WrongAndMissingGetterResultsFailForValueTypes) {
    PropertyMeta m;
    m.propertyName = "text";
    m.isStatic = true;
    m.Get = [](engine::Object*) { return std::any(); };  // a member holding no string
    DebugConsole::RegisterDebugProperty("G", m);
    // A getter result that holds nothing can be expressed by an optional, which comes back empty.
    // A plain float has no such state, so the same record throws in the next check.
    EXPECT_EQ(DebugConsole::Get<std::optional<std::string>>("G", "text", nullptr), std::nullopt);
    EXPECT_THROW(DebugConsole::Get<float>("G", "text", nullptr), NullReferenceError);
    m.Get = [](engine::Object*) { return std::any(std::string("x")); };
    DebugConsole::RegisterDebugProperty("G", m);
    // Now there is a value, but of another type. That is a different error from having no value,
    // and callers can tell the two apart.
    EXPECT_THROW(DebugConsole::Get<float>("G", "text", nullptr), std::bad_any_cast);
}

TEST_F(Registry, SubscribersCanLeave) {
    int notified = 0;
    // The returned id is the handle for leaving; after that, a registration must not call the
    // function.
    const int id = DebugConsole::SubscribeDebugItemChanged([&] { ++notified; });
    DebugConsole::UnsubscribeDebugItemChanged(id);
    int v = 0;
    DebugConsole::RegisterDebugProperty("G", Meta("v", &v));
    EXPECT_EQ(notified, 0);
}

// Runs discovery over two small modules that the tests register themselves. Each test starts from
// an emptied registry and a new scan, so the records are the same whichever test runs first.
class Discovery : public Registry {
protected:
    // Done once for the suite, because the type registry outlives single tests and would otherwise
    // receive the same modules again before each one.
    static void SetUpTestSuite() {
        engine::TypeRegistry::Instance().Register("ConsoleTests", "1.0.0",
                                                  [](engine::CodeModule& m) {
                                                      m.Add<Tuned>("ConsoleTests::Tuned");
                                                      m.Add<Derived>("ConsoleTests::Derived");
                                                  });
        engine::TypeRegistry::Instance().Register(
            "engine.testing", "1.0.0",
            [](engine::CodeModule& m) { m.Add<EngineSide>("engine::testing::EngineSide"); });
    }
    void SetUp() override {
        Registry::SetUp();
        // Discovery remembers the module list it has taken. Dropping it makes the next scan see
        // the modules registered by this suite.
        ReflectionCore::ResetForTesting();
        ReflectionCore::LoadDebuggableData();
    }
    // Throws if the group or the item is missing, so a wrong name fails the test clearly instead
    // of creating an entry.
    const PropertyMeta& Item(const std::string& group, const std::string& name) {
        return DebugConsole::DebugGroups().at(group).at(name);
    }
};

TEST_F(Discovery, EveryMarkListsTheMemberUnderEachOfItsGroups) {
    const auto groups = Groups();
    EXPECT_NE(std::find(groups.begin(), groups.end(), "Tuning"), groups.end());
    EXPECT_EQ(std::find(groups.begin(), groups.end(), "EngineSide"), groups.end());
    EXPECT_TRUE(DebugConsole::DebugGroups().at("A").contains("both"));
    EXPECT_TRUE(DebugConsole::DebugGroups().at("B").contains("both"));
    // The field is found for both Tuned and Derived, but both finds use the same key, so one entry
    // remains.
    EXPECT_EQ(DebugConsole::DebugGroups().at("A").size(), 1u);
    EXPECT_TRUE(DebugConsole::DebugGroups().at("").contains("counter"));
    EXPECT_FALSE(DebugConsole::DebugGroups().at("Tuning").contains("hidden"));
    EXPECT_EQ(
        Keys(DebugConsole::DebugGroups().at("Tuning")),
        (std::vector<std::string>{"speed", "ReadOnly", "WriteOnly", "Poke", "Takes", "Bump"}));
}

TEST_F(Discovery, RecordsReadWriteAndCallTheirMembers) {
    // An instance of the inheriting type serves as the target, so the records are used on members
    // that it gets from its base.
    Derived target;
    DebugConsole::Set<float>("Tuning", "speed", 4.5f, &target);
    EXPECT_EQ(target.speed, 4.5f);
    EXPECT_EQ(DebugConsole::Get<float>("Tuning", "speed", &target), 4.5f);
    // Found again for the inheriting type: the record ends with the last type scanned.
    EXPECT_EQ(DebugConsole::GetTargetType("Tuning", "speed"), &engine::TypeOf<Derived>());
    EXPECT_EQ(Item("Tuning", "speed").propertyType, &engine::TypeOf<float>());

    EXPECT_EQ(DebugConsole::Get<int>("Tuning", "ReadOnly", &target), 7);
    DebugConsole::Set<int>("Tuning", "ReadOnly", 1, &target);  // no setter: ignored
    // A missing accessor is left as an empty function that can be tested, which is how read-only
    // and write-only members are told apart.
    EXPECT_FALSE(Item("Tuning", "ReadOnly").Set);
    EXPECT_FALSE(Item("Tuning", "WriteOnly").Get);
    // The record must know that it needs a target even though there is no getter to tell it so.
    EXPECT_FALSE(Item("Tuning", "WriteOnly").isStatic);
    DebugConsole::Set<int>("Tuning", "WriteOnly", 3, &target);
    EXPECT_EQ(target.hidden, 3);

    Tuned::counter = 0;
    DebugConsole::Set<int>("", "counter", 11, nullptr);
    EXPECT_EQ(Tuned::counter, 11);

    // Two invocations follow but one counts: the call without a target must not reach the method.
    Tuned::calls = 0;
    DebugConsole::Invoke("Tuning", "Poke", &target);
    DebugConsole::Invoke("Tuning", "Poke", nullptr);  // an instance method needs a target
    EXPECT_EQ(Tuned::calls, 1);
    // Methods have no value type of their own, so their records carry this one to stand for an
    // action.
    EXPECT_EQ(Item("Tuning", "Poke").propertyType, &engine::TypeOf<DebugAction>());
    DebugConsole::Invoke("Tuning", "Bump", nullptr);
    // The static method ran without a target and raised the 11 written above to 12, so this check
    // depends on the earlier write.
    EXPECT_EQ(Tuned::counter, 12);
    // With a valid target the call still fails, because the method expects an argument that an
    // action cannot supply.
    EXPECT_THROW(DebugConsole::Invoke("Tuning", "Takes", &target), std::invalid_argument);
}

TEST_F(Discovery, TheModuleListIsTakenOnceAndASecondPassReplacesInPlace) {
    // Registered after the scan in SetUp has already taken its list, and before the second pass.
    engine::TypeRegistry::Instance().Register("ConsoleTestsLate", "1.0.0",
                                              [](engine::CodeModule&) {});
    const size_t before = DebugConsole::DebugGroups().at("Tuning").size();
    int notified = 0;
    DebugConsole::SubscribeDebugItemChanged([&] { ++notified; });
    ReflectionCore::LoadDebuggableData();
    // The second pass registers the members again and so notifies subscribers, but the keys are
    // the same, so the group keeps its size.
    EXPECT_GT(notified, 0);
    EXPECT_EQ(DebugConsole::DebugGroups().at("Tuning").size(), before);
}

}  // namespace
