/*
 * Tests handler lists read from JSON or built in code: which argument a call gets, the order of
 * bindings and listeners, destroyed targets and bad content. Read fills a list through its
 * reflected type, while NamedObjects turns the names in the JSON into live objects. Each test
 * calls Module() first, so that the fixture types are registered before their methods are bound by
 * name.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/reflect/ContentError.h"
#include "tests/engine/reflect/ReflectFixtures.h"

using namespace reflect_test;
using json = nlohmann::json;

namespace {

// Resolves {"ref": name} to a fixed set of objects, as a loader would.
class NamedObjects : public engine::SerializeContext {
public:
    // Error messages begin with this name, as the first broken case below expects; the JSON itself
    // is built in memory.
    NamedObjects() : SerializeContext("handlers.json") {}
    // Holds plain pointers to objects owned by the tests.
    std::map<std::string, engine::Object*> objects;
    engine::Object* ReadReference(const json& in, const engine::TypeInfo&) override {
        if (in.is_null()) return nullptr;
        // at() throws for a name not in the map, so a mistyped name fails the test instead of
        // passing as a null target.
        return objects.at(in["ref"].get<std::string>());
    }
};

engine::HandlerList Read(NamedObjects& ctx, const json& in) {
    engine::HandlerList list;
    engine::TypeOf<engine::HandlerList>().Read(&list, in, ctx);
    return list;
}

}  // namespace

TEST(HandlerList, CallsBindingsWithConstantOrPassedArgumentsThenListeners) {
    Module();
    Dog rex, fido;
    NamedObjects ctx;
    ctx.objects = {{"rex", &rex}, {"fido", &fido}};
    // The constant 2, the passed 5 and a method without parameters are mixed in one list, to show
    // that each binding settles its own argument.
    engine::HandlerList list =
        Read(ctx, json::array({
                      {{"target", {{"ref", "rex"}}}, {"method", "Bark"}, {"argument", 2}},
                      {{"target", {{"ref", "fido"}}}, {"method", "Bark"}},
                      {{"target", {{"ref", "fido"}}}, {"method", "Sit"}},
                  }));
    std::vector<int> heard;
    // any_cast<int> needs the exact type, so the 5 given to InvokeWith must arrive as an int.
    list.AddListener(
        [&](std::span<const std::any> args) { heard.push_back(std::any_cast<int>(args[0])); });
    list.InvokeWith(5);
    EXPECT_EQ(rex.barks, 2);   // the constant wins over the passed value
    EXPECT_EQ(fido.barks, 5);  // no constant: the passed value
    EXPECT_EQ(fido.sits, 1);   // a method without parameters is called without
    EXPECT_EQ(heard, std::vector<int>{5});
}

TEST(HandlerList, SkipsDestroyedTargets) {
    Module();
    NamedObjects ctx;
    engine::HandlerList list;
    {
        Dog gone;
        ctx.objects = {{"gone", &gone}};
        // The list is declared outside this scope, so its binding outlives the dog and must notice
        // at Invoke that the target is gone.
        list = Read(ctx, json::array({{{"target", {{"ref", "gone"}}}, {"method", "Sit"}}}));
    }
    EXPECT_NO_THROW(list.Invoke());
}

TEST(HandlerList, BrokenBindingsAreContentErrors) {
    Module();
    Dog rex;
    NamedObjects ctx;
    ctx.objects = {{"rex", &rex}};
    // Each input is paired with a part of the message it must cause. Places are given as paths
    // into the JSON: /0/argument is the "argument" of the first handler.
    const std::pair<json, std::string> cases[] = {
        {json::array({{{"target", {{"ref", "rex"}}}, {"method", "Fetch"}}}),
         "handlers.json: at /0: no method \"Fetch\" on reflect_test::Dog"},
        {json::array({{{"target", {{"ref", "rex"}}}, {"method", "Sit"}, {"argument", 1}}}),
         "method \"Sit\" takes no argument"},
        {json::array({{{"target", {{"ref", "rex"}}}, {"method", "Bark"}, {"argument", "loud"}}}),
         "at /0/argument: expected a whole number"},
        {json::array({{{"target", nullptr}, {"method", "Bark"}}}), "a handler needs a target"},
        {json::array({{{"target", {{"ref", "rex"}}}, {"methd", "Bark"}}}), "unknown key \"methd\""},
    };
    for (const auto& [input, expected] : cases) {
        // Remains when Read throws nothing, so the search below fails with a readable text.
        std::string message = "(no error)";
        try {
            Read(ctx, input);
        } catch (const engine::ContentError& e) {
            message = e.what();
        }
        EXPECT_NE(message.find(expected), std::string::npos) << message;
    }
}

TEST(HandlerList, AFailingHandlerStopsTheInvocation) {
    Module();
    Dog rex;
    engine::HandlerList list;
    list.AddListener([](std::span<const std::any>) { throw std::runtime_error("boom"); });
    // Added after the throwing listener, yet Sit still runs: the kind of handler decides the
    // order, not the time of adding.
    list.AddBinding(&rex, "Sit");
    // Bindings run first, then listeners; the failure reaches the caller.
    EXPECT_THROW(list.Invoke(), std::runtime_error);
    EXPECT_EQ(rex.sits, 1);
    // An unknown method is an invalid_argument when bound from code, but a ContentError when it
    // comes from JSON.
    EXPECT_THROW(list.AddBinding(&rex, "Fetch"), std::invalid_argument);
}
