#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <vector>

#include "tests/engine/core/CoreFixtures.h"

namespace {

class CountingSystem : public engine::EngineSystem {};
class DerivedSystem : public CountingSystem {};
class OtherSystem : public engine::EngineSystem {};

// Looks a system up while it is torn down, as a component's teardown asking for its system does.
class LooksUpOnTeardown : public engine::EngineSystem {
public:
    explicit LooksUpOnTeardown(std::vector<bool>& seen) : seen_(seen) {}
    ~LooksUpOnTeardown() override {
        engine::Engine& e = engine::Engine::Current();
        seen_.push_back(e.GetSystem<LooksUpOnTeardown>() != nullptr);
        seen_.push_back(e.GetSystem<OtherSystem>() != nullptr);
    }

private:
    std::vector<bool>& seen_;
};

class EngineSystems : public ::testing::Test, public core_test::EngineFixture {};

}  // namespace

TEST_F(EngineSystems, LookUpFollowsSystemsAddedAfterAMiss) {
    auto& e = Start();
    EXPECT_EQ(e.GetSystem<CountingSystem>(), nullptr);
    OtherSystem& other = e.AddSystem<OtherSystem>();
    EXPECT_EQ(e.GetSystem<CountingSystem>(), nullptr);
    EXPECT_EQ(e.GetSystem<OtherSystem>(), &other);
    // A derived system answers for its base; the first one added stays the answer.
    DerivedSystem& derived = e.AddSystem<DerivedSystem>();
    EXPECT_EQ(e.GetSystem<CountingSystem>(), &derived);
    e.AddSystem<CountingSystem>();
    EXPECT_EQ(e.GetSystem<CountingSystem>(), &derived);
    EXPECT_EQ(e.GetSystem<OtherSystem>(), &other);
}

TEST_F(EngineSystems, AnEngineInTheStorageOfAGoneOneFindsOnlyItsOwnSystems) {
    // The same address for both engines, so a remembered answer keyed on it would be stale.
    alignas(engine::Engine) unsigned char storage[sizeof(engine::Engine)];
    const engine::Engine::Options options{.contentDir = contentDir()};
    auto* first = new (storage) engine::Engine(options);
    OtherSystem* gone = &first->AddSystem<OtherSystem>();
    ASSERT_EQ(first->GetSystem<OtherSystem>(), gone);
    first->~Engine();
    auto* second = new (storage) engine::Engine(options);
    EXPECT_EQ(second->GetSystem<OtherSystem>(), nullptr);
    OtherSystem& own = second->AddSystem<OtherSystem>();
    EXPECT_EQ(second->GetSystem<OtherSystem>(), &own);
    second->~Engine();
}

TEST_F(EngineSystems, ASystemTornDownIsNotFoundByLookUpsDuringTeardown) {
    std::vector<bool> seen;
    {
        auto& e = Start();
        e.AddSystem<OtherSystem>();
        e.AddSystem<LooksUpOnTeardown>(seen);
        // Both remembered as found before the teardown starts.
        ASSERT_NE(e.GetSystem<LooksUpOnTeardown>(), nullptr);
        ASSERT_NE(e.GetSystem<OtherSystem>(), nullptr);
        Stop();
    }
    // Systems go in reverse order of addition: the one being torn down is gone, the other not yet.
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
}
