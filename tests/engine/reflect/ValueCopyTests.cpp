// TypeInfo::Copy and CopyFields against what they stand for: writing a value to JSON and reading
// it back into the destination.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/reflect/ContentError.h"
#include "engine/reflect/CopyContext.h"
#include "engine/reflect/SerializeContext.h"
#include "tests/engine/reflect/ReflectFixtures.h"

namespace copy_test {

// A struct with a member no document carries.
struct Label {
    ENGINE_STRUCT(Label)
    std::string text;
    // Left out of Reflect, so neither a document nor a field-wise copy carries it. It stands for
    // runtime state that has to keep the destination's value.
    int scratch = 0;
    static void Reflect(engine::TypeBuilder<Label>& t) { t.Field("text", &Label::text); }
};

// A value type known only by its document form.
struct Opaque {
    // Has no Reflect of its own; the ValueCodec specialisation below is all that the type system
    // knows of it.
    int v = 0;
};

// A base field shadowed by a derived one of the same name, serialised or not.
class Plain : public engine::Object {
    ENGINE_TYPE(Plain, engine::Object)
public:
    int level = 0;
    int other = 0;
    static void Reflect(engine::TypeBuilder<Plain>& t) {
        t.Field("level", &Plain::level);
        t.Field("other", &Plain::other);
    }
};
class Louder : public Plain {
    ENGINE_TYPE(Louder, Plain)
public:
    // Hides Plain::level without replacing it: a Louder holds two separate ints, and both are
    // reflected under the name "level".
    int level = 0;
    static void Reflect(engine::TypeBuilder<Louder>& t) { t.Field("level", &Louder::level); }
};
class Muffled : public Plain {
    ENGINE_TYPE(Muffled, Plain)
public:
    int level = 0;
    static void Reflect(engine::TypeBuilder<Muffled>& t) {
        // With this flag alone the field is reflected but not serialised. A document of a Muffled
        // therefore gets its "level" from Plain, while a lookup of that name on the way back
        // reaches this member.
        t.Field("level", &Muffled::level, engine::FieldFlags::Public);
    }
};

}  // namespace copy_test

// Offers Write and Read but nothing for copying in memory, which is why Copy has to refuse an
// Opaque. The specialisation must come before the first TypeOf<Opaque>, or the primary template
// would be instantiated instead.
template <>
struct engine::ValueCodec<copy_test::Opaque> {
    static constexpr const char* kName = "Opaque";
    static void Write(const copy_test::Opaque& v, nlohmann::json& out, SerializeContext&) {
        out = v.v;
    }
    static void Read(copy_test::Opaque& v, const nlohmann::json& in, SerializeContext&) {
        v.v = in.get<int>();
    }
};

namespace copy_test {
namespace {

using engine::TypeOf;
using engine::Vector3;
using reflect_test::Mood;

// The reference result. `to` is taken by value and arrives holding the destination's old content,
// so whatever a read leaves untouched shows in what is returned.
template <class T>
T ThroughDocument(const T& from, T to) {
    engine::SerializeContext ctx("(test)");
    nlohmann::json doc;
    TypeOf<T>().Write(&from, doc, ctx);
    TypeOf<T>().Read(&to, doc, ctx);
    return to;
}

// The path under test, shaped like ThroughDocument so that the two results can be compared
// directly. A refused copy is reported but still returns `to`, so the caller's comparison runs as
// well.
template <class T>
T ThroughCopy(const T& from, T to) {
    engine::CopyContext ctx;
    EXPECT_TRUE(TypeOf<T>().Copy(&from, &to, ctx));
    return to;
}

// Bit for bit where the type allows it: -0 is not 0, and a rotation normalised twice may differ
// from one normalised once in the last place.
template <class T>
void ExpectSame(const T& a, const T& b) {
    // Strings and vectors take the other branch: they hold pointers to their own storage, so two
    // equal ones differ in their bytes.
    if constexpr (std::is_trivially_copyable_v<T>)
        EXPECT_EQ(std::memcmp(&a, &b, sizeof(T)), 0);
    else
        EXPECT_EQ(a, b);
}

// Gives a check to be run later by the table's loop. Both paths begin from the same `start`, so
// content left over from the destination has to agree too.
template <class T>
std::function<void()> Agrees(T from, T start) {
    // Captured by value, because the arguments of Agrees are gone by the time the check runs.
    return [=] { ExpectSame(ThroughCopy(from, start), ThroughDocument(from, start)); };
}

// The counterpart of Agrees for values that neither path may carry. Copy says so by returning
// false, the document path by throwing, and the throw may come from the write or from the read.
template <class T>
std::function<void()> BothRefuse(T from) {
    return [=] {
        T to{};
        engine::CopyContext ctx;
        EXPECT_FALSE(TypeOf<T>().Copy(&from, &to, ctx));
        EXPECT_THROW(ThroughDocument(from, T{}), engine::ContentError);
    };
}

// Sets the extents directly, since the size is twice the extents: with an extent of the largest
// float, the stored value is finite but the size comes out infinite.
engine::Bounds BoundsOfExtents(const Vector3& extents) {
    engine::Bounds b;
    b.extents = extents;
    return b;
}

struct Case {
    const char* what;
    std::function<void()> check;
};

TEST(ValueCopy, GivesWhatAWriteAndAReadGive) {
    reflect_test::Module();
    constexpr float kMax = std::numeric_limits<float>::max();
    const std::string longText = "a name too long to be stored inside the string itself";
    const Case cases[] = {
        {"float, negative zero", Agrees(-0.0f, 5.0f)},
        {"float, the largest", Agrees(kMax, 0.0f)},
        {"double", Agrees(1e300, 0.0)},
        {"int64, the smallest", Agrees(std::numeric_limits<std::int64_t>::min(), std::int64_t(1))},
        {"uint64, the largest", Agrees(std::numeric_limits<std::uint64_t>::max(), std::uint64_t(0))},
        {"byte", Agrees(std::uint8_t(200), std::uint8_t(1))},
        {"bool", Agrees(true, false)},
        {"string, longer than the destination's", Agrees(longText, std::string("x"))},
        {"string, empty", Agrees(std::string(), longText)},
        {"Vector2", Agrees(engine::Vector2(1.5f, -2), engine::Vector2())},
        {"Vector3", Agrees(Vector3(1e-30f, -0.0f, 3), Vector3(9, 9, 9))},
        {"Vector4", Agrees(engine::Vector4(1, 2, 3, 4), engine::Vector4())},
        {"Quaternion, not normalised", Agrees(engine::Quaternion(1, 2, 3, 4), {})},
        {"Quaternion, twice too long", Agrees(engine::Quaternion(0, 0, 0, 2), {})},
        {"Quaternion, almost normalised",
         Agrees(engine::Quaternion(0.5f, 0.5f, 0.5f, 0.5000001f), {})},
        {"Color", Agrees(engine::Color(0.1f, 0.2f, 0.3f, 0.4f), engine::Color())},
        {"Rect", Agrees(engine::Rect(1, 2, 3, 4), engine::Rect())},
        {"Bounds", Agrees(engine::Bounds(Vector3(1, 2, 3), Vector3(0.3f, 0.7f, 1e-3f)), {})},
        {"enum member", Agrees(Mood::Alert, Mood::Calm)},
        {"enum value without a member", Agrees(static_cast<Mood>(5), Mood::Panic)},
        {"list, shorter than the destination", Agrees(std::vector<int>{1, 2}, {9, 9, 9, 9})},
        {"list, longer", Agrees(std::vector<int>{1, 2, 3}, {7})},
        {"list of strings", Agrees(std::vector<std::string>{"a", longText}, {"zzz"})},
        {"list of flags", Agrees(std::vector<bool>{true, false, true}, {false})},
        {"list of lists", Agrees(std::vector<std::vector<int>>{{1}, {}, {2, 3}}, {{4, 5}})},
        {"list of enums", Agrees(std::vector<Mood>{Mood::Panic, Mood::Calm}, {})},
        {"struct",
         [] {
             // Compared field by field instead of through Agrees, so that a mismatch names the
             // field that differs.
             const reflect_test::Settings from{4, "four"};
             const auto copied = ThroughCopy(from, {});
             const auto read = ThroughDocument(from, {});
             EXPECT_EQ(copied.count, read.count);
             EXPECT_EQ(copied.label, read.label);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.check();
    }
}

TEST(ValueCopy, StructsKeepWhatNoDocumentCarriesButListsOfThemStartAfresh) {
    const Label from{"new", 9};
    const Label into = ThroughCopy(from, Label{"old", 4});
    EXPECT_EQ(into.text, "new");
    EXPECT_EQ(into.scratch, ThroughDocument(from, Label{"old", 4}).scratch);
    // Pins the value itself; the line above would also pass if both paths lost the member in the
    // same way.
    EXPECT_EQ(into.scratch, 4);
    // A read makes the elements of a list anew: their unserialised members are the defaults.
    const std::vector<Label> list{{"a", 7}};
    // The numbers tell the outcomes apart: a scratch of 7 would mean plain assignment of the list,
    // 3 a reused destination element, and 0 an element made anew.
    const std::vector<Label> start{{"b", 3}, {"c", 3}};
    const std::vector<Label> copied = ThroughCopy(list, start);
    const std::vector<Label> read = ThroughDocument(list, start);
    ASSERT_EQ(copied.size(), 1u);
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(copied[0].text, read[0].text);
    EXPECT_EQ(copied[0].scratch, read[0].scratch);
    EXPECT_EQ(copied[0].scratch, 0);
}

TEST(ValueCopy, RefusesWhereTheDocumentWouldFail) {
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInf = std::numeric_limits<float>::infinity();
    constexpr float kMax = std::numeric_limits<float>::max();
    // JSON has no number for NaN or infinity, so a value holding one anywhere, even in one
    // component or one list element, cannot make the round trip.
    const Case cases[] = {
        {"float, not a number", BothRefuse(kNaN)},
        {"float, infinite", BothRefuse(-kInf)},
        {"double, infinite", BothRefuse(double(kInf))},
        {"Vector3 with a NaN", BothRefuse(Vector3(0, kNaN, 0))},
        {"Quaternion with an infinity", BothRefuse(engine::Quaternion(kInf, 0, 0, 1))},
        {"Bounds whose size overflows", BothRefuse(BoundsOfExtents(Vector3(kMax, 1, 1)))},
        {"list holding a NaN", BothRefuse(std::vector<float>{1, kNaN})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.check();
    }
    // Known only by its document form: never copied in memory.
    Opaque from{3}, to;
    engine::CopyContext ctx;
    // Unlike the cases above, the document would carry this value. False here means that the
    // caller must take the document path, not that the value is bad.
    EXPECT_FALSE(TypeOf<Opaque>().Copy(&from, &to, ctx));
}

TEST(ValueCopy, ReferencesFollowTheContextAndADestroyedTargetReadsAsNull) {
    auto kept = std::make_unique<reflect_test::Animal>();
    auto gone = std::make_unique<reflect_test::Animal>();
    const engine::Ref<reflect_test::Animal> toKept = kept.get();
    engine::Ref<reflect_test::Animal> toGone = gone.get();
    gone.reset();
    // Confirms the setup: the reference still remembers having had a target, which is what tells a
    // destroyed target from one that was never set.
    ASSERT_TRUE(toGone.wasAssigned());
    EXPECT_EQ(ThroughCopy(toKept, {}), kept.get());  // the default context keeps targets
    // The destination starts out pointing at a live object, so a copy that merely skipped the dead
    // reference would leave `kept` behind and fail.
    const engine::Ref<reflect_test::Animal> copiedGone = ThroughCopy(toGone, toKept);
    EXPECT_EQ(copiedGone, nullptr);
    EXPECT_FALSE(copiedGone.wasAssigned());  // as a reference read from null

    // A context that refuses a target refuses the copy.
    struct Refusing : engine::CopyContext {
        // Asked for the object that the copied reference should point to. Returning false has to
        // travel up and make the whole Copy return false.
        bool MapReference(engine::Object&, const engine::TypeInfo&, engine::Object*&) override {
            return false;
        }
    } refusing;
    engine::Ref<reflect_test::Animal> to;
    // Uses the reference whose target is still alive, so the refusal can come from the context
    // alone.
    EXPECT_FALSE(TypeOf<engine::Ref<reflect_test::Animal>>().Copy(&toKept, &to, refusing));
}

TEST(ValueCopy, HandlerListsTakeTheBindingsAndKeepTheirListeners) {
    reflect_test::Module();
    reflect_test::Dog dog;
    engine::HandlerList from;
    from.AddBinding(&dog, "Bark", nlohmann::json(2));
    from.AddBinding(&dog, "Sit");
    engine::HandlerList to;
    // A binding of the destination's own, which the copy has to replace. Were the bindings
    // appended, there would be three of them and the dog would sit twice.
    to.AddBinding(&dog, "Sit");
    int heard = 0;
    // Listeners are code and have no document form, so a read leaves them alone and the copy must
    // do the same.
    to.AddListener([&](std::span<const std::any>) { ++heard; });
    engine::CopyContext ctx;
    ASSERT_TRUE(TypeOf<engine::HandlerList>().Copy(&from, &to, ctx));
    ASSERT_EQ(to.bindings().size(), 2u);
    EXPECT_EQ(to.bindings()[0].argument, nlohmann::json(2));
    to.Invoke();
    EXPECT_EQ(dog.barks, 2);  // the constant argument, converted as a read converts it
    EXPECT_EQ(dog.sits, 1);
    EXPECT_EQ(heard, 1);

    // A binding whose target is gone is written as null, which a read refuses.
    engine::HandlerList orphan;
    {
        // Destroyed at the closing brace, before the copy below, which leaves `orphan` with a
        // binding to a target that is gone.
        reflect_test::Dog shortLived;
        orphan.AddBinding(&shortLived, "Sit");
    }
    EXPECT_FALSE(TypeOf<engine::HandlerList>().Copy(&orphan, &to, ctx));
}

TEST(ValueCopy, AShadowedFieldIsCopiedAsTheDocumentCarriesIt) {
    Louder from;
    from.Plain::level = 1;
    from.other = 2;
    from.level = 3;
    // Both start with zeros, so a base level of 1 afterwards could only have come from copying
    // Plain's field too.
    Louder viaCopy, viaDocument;
    engine::CopyContext ctx;
    ASSERT_TRUE(TypeOf<Louder>().CopyFields(&from, &viaCopy, ctx));
    engine::SerializeContext sctx("(test)");
    nlohmann::json doc;
    TypeOf<Louder>().WriteFields(&from, doc, sctx);
    TypeOf<Louder>().ReadFields(&viaDocument, doc, sctx);
    for (const Louder* x : {&viaCopy, &viaDocument}) {
        EXPECT_EQ(x->Plain::level, 0);  // the document holds one "level": the derived one
        EXPECT_EQ(x->other, 2);
        EXPECT_EQ(x->level, 3);
    }
    // A name whose value a read would give to an unserialised member: the read fails.
    Muffled muffled, into;
    // Emptied first, since it still holds the fields of the Louder written above and `sctx` is
    // used again as well.
    doc = nlohmann::json::object();
    // Kept outside EXPECT_THROW: the write has to succeed, and the failure belongs to the read.
    TypeOf<Muffled>().WriteFields(&muffled, doc, sctx);
    EXPECT_THROW(TypeOf<Muffled>().ReadFields(&into, doc, sctx), engine::ContentError);
    EXPECT_FALSE(TypeOf<Muffled>().CopyFields(&muffled, &into, ctx));
}

}  // namespace
}  // namespace copy_test
