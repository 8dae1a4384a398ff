/*
 * Checks how values travel between JSON and C++ through the reflected type: which spellings are
 * read, what is written back, and how errors are worded. ReadAs and WriteOf each wrap one value
 * with a fresh context, while ErrorOf turns a thrown ContentError into its message so that a test
 * can search it. Tests that use the fixture types call Module() before the first use. The last
 * test works on the fields of an existing object instead of on a whole value.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/math/MathFormat.h"
#include "engine/reflect/ContentError.h"
#include "tests/engine/reflect/ReflectFixtures.h"

using namespace reflect_test;
using engine::TypeOf;
using json = nlohmann::json;

namespace {

// Read fills an object that already exists, so T must be default-constructible. The name given to
// the context is the one error messages begin with, as in "values.json: at /1".
template <class T>
T ReadAs(const json& in) {
    engine::SerializeContext ctx("values.json");
    T v{};
    TypeOf<T>().Read(&v, in, ctx);
    return v;
}

template <class T>
json WriteOf(const T& v) {
    engine::SerializeContext ctx("values.json");
    json out;
    TypeOf<T>().Write(&v, out, ctx);
    return out;
}

// Other exception types pass through and fail the test. When nothing is thrown the fixed text
// comes back, so a search for an expected message fails and prints it.
std::string ErrorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const engine::ContentError& e) {
        return e.what();
    }
    return "(no error)";
}

}  // namespace

TEST(ValueCodec, ReadsEveryAcceptedForm) {
    EXPECT_EQ(ReadAs<int>(json(-7)), -7);
    // The JSON library stores 3.0 as floating point, so this covers a whole number that arrives as
    // a double.
    EXPECT_EQ(ReadAs<int>(json(3.0)), 3);
    EXPECT_FLOAT_EQ(ReadAs<float>(json(2)), 2.0f);
    EXPECT_EQ(ReadAs<std::string>(json("hi")), "hi");
    EXPECT_EQ(ReadAs<engine::Vector3>(json::array({1, 2, 3})), engine::Vector3(1, 2, 3));
    EXPECT_EQ(ReadAs<engine::Vector3>(json{{"x", 1}, {"y", 2}, {"z", 3}}),
              engine::Vector3(1, 2, 3));
    EXPECT_TRUE(ReadAs<engine::Quaternion>(json::array({0, 90, 0})) ==
                engine::Quaternion::Euler(0, 90, 0));
    // The four hex pairs are red, green, blue and alpha: 80 is 128 and 40 is 64, each divided by
    // 255.
    const engine::Color c = ReadAs<engine::Color>(json("#FF800040"));
    EXPECT_FLOAT_EQ(c.r, 1.0f);
    EXPECT_NEAR(c.g, 128 / 255.0f, 1e-6);
    EXPECT_NEAR(c.a, 64 / 255.0f, 1e-6);
    EXPECT_FLOAT_EQ(ReadAs<engine::Color>(json::array({0.5, 0.5, 0.5})).a, 1.0f);
    Module();
    EXPECT_EQ(ReadAs<Mood>(json("Alert")), Mood::Alert);
    EXPECT_EQ(ReadAs<std::vector<int>>(json::array({1, 2})), (std::vector<int>{1, 2}));
}

TEST(ValueCodec, WritesWhatItReadsExactly) {
    const engine::Quaternion q = engine::Quaternion::Euler(12.5f, 33.25f, -7);
    const engine::Quaternion back = ReadAs<engine::Quaternion>(WriteOf(q));
    // Compared exactly, not within a tolerance: the written form has to restore the same floats.
    EXPECT_EQ(back.x, q.x);
    EXPECT_EQ(back.w, q.w);
    Module();
    EXPECT_EQ(WriteOf(Mood::Panic), json("Panic"));
    Settings s;
    s.count = 9;
    EXPECT_EQ(WriteOf(s), (json{{"count", 9}, {"label", "none"}}));
    EXPECT_EQ(ReadAs<Settings>(json{{"count", 4}}).count, 4);
}

TEST(ValueCodec, ErrorsNameFilePathAndExpectation) {
    Module();
    // The target type is a template argument, so each row carries a lambda that fixes it. The
    // expected text only has to occur somewhere in the message.
    struct Case {
        json input;
        std::function<void(const json&)> read;
        std::string expected;
    } cases[] = {
        {json("x"), [](const json& j) { ReadAs<int>(j); },
         "expected a whole number (int), found the string \"x\""},
        {json(1e12), [](const json& j) { ReadAs<int>(j); }, "in the range of int"},
        {json::array({1, 2}), [](const json& j) { ReadAs<engine::Vector3>(j); },
         "expected a 3D vector"},
        {json::array({1, "a", 3}), [](const json& j) { ReadAs<engine::Vector3>(j); },
         "values.json: at /1: expected a number"},
        {json("Sleepy"), [](const json& j) { ReadAs<Mood>(j); },
         "expected a member of Mood (Calm, Alert, Panic)"},
        {json("#12345"), [](const json& j) { ReadAs<engine::Color>(j); }, "expected a colour"},
        {json{{"count", 1}, {"lable", "x"}}, [](const json& j) { ReadAs<Settings>(j); },
         "values.json: at /lable: no serialised field \"lable\" on Settings (its fields: count, "
         "label)"},
    };
    for (const Case& c : cases) {
        const std::string message = ErrorOf([&] { c.read(c.input); });
        EXPECT_NE(message.find(c.expected), std::string::npos) << message;
    }
}

TEST(ValueCodec, ObjectFieldsReadAndWriteThroughTheType) {
    Module();
    Dog dog;
    engine::SerializeContext ctx("dog.json");
    const engine::TypeInfo& type = TypeOf<Dog>();
    // The inner {1} becomes a JSON array with one element.
    type.ReadFields(
        type.InstanceOf(dog),
        json{{"speed", 5}, {"barks", 2}, {"mood", "Panic"}, {"_secret", 9}, {"scores", {1}}}, ctx);
    EXPECT_EQ(dog.speed, 5);
    EXPECT_EQ(dog._secret, 9);
    EXPECT_EQ(dog.mood, Mood::Panic);
    json out;
    type.WriteFields(type.InstanceOf(dog), out, ctx);
    EXPECT_EQ(out["speed"], 5);
    EXPECT_FALSE(out.contains("cache"));       // not serialised
    EXPECT_FALSE(out.contains("population"));  // static
    EXPECT_EQ(out["friendRef"], nullptr);
    const std::string message = ErrorOf([&] {
        type.ReadFields(type.InstanceOf(dog), json{{"cache", 1}}, ctx);
    });
    EXPECT_NE(message.find("no serialised field \"cache\" on reflect_test::Dog"), std::string::npos)
        << message;
}
