// ParticleSystem: emission by bursts and rate, lifetime, limits, stop actions and determinism.

#include <gtest/gtest.h>

#include "engine/platform/Random.h"
#include "engine/render/NullDevice.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "tests/engine/render/RenderFixtures.h"

namespace {

using engine::ParticleSystem;
using engine::Vector3;

ParticleSystem* Effect(const char* name = "Effect") {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->SetActive(false);  // configured before it plays, as a pooled effect is
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->rateOverTime = 0;
    ps->looping = false;
    ps->duration = 1;
    ps->startLifetime = 0.5f;
    return ps;
}

TEST(ParticleSystem, BurstsAndRateEmitOnScheduleWithinTheLimit) {
    render_test::RenderEngine e;
    ParticleSystem* ps = Effect();
    ps->bursts = {{0, 20, 1, 0}, {0.5f, 5, 2, 0.1f}};
    ps->startLifetime = 5;
    ps->gameObject()->SetActive(true);
    EXPECT_TRUE(ps->isPlaying());
    e->Tick();  // t = 1/60: the burst at 0
    EXPECT_EQ(ps->particleCount(), 20);
    e->RunFrames(30);  // t ~ 0.52: first repeat of the second burst
    EXPECT_EQ(ps->particleCount(), 25);
    e->RunFrames(10);  // t ~ 0.68: its second repeat, then no more
    EXPECT_EQ(ps->particleCount(), 30);

    // A steady rate: 60 per second for one second, capped by maxParticles.
    ParticleSystem* rain = Effect("Rain");
    rain->rateOverTime = 60;
    rain->startLifetime = 10;
    rain->gameObject()->SetActive(true);
    e->RunFrames(60);
    EXPECT_NEAR(rain->particleCount(), 60, 1);
    rain->Stop();
    rain->Clear();
    rain->maxParticles = 7;
    rain->Emit(100);
    EXPECT_EQ(rain->particleCount(), 7);
}

TEST(ParticleSystem, HugeCountsAndRatesOnlyFillTheSystem) {
    render_test::RenderEngine e;
    // A rate whose count per step no int holds, a billion-particle burst repeated a billion
    // times, and a limit beyond what storage is sized for: each used to mean a cast of an
    // out-of-range float (undefined) or a loop of a billion steps.
    ParticleSystem* ps = Effect();
    ps->rateOverTime = 3e38f;
    ps->bursts = {{0, 2000000000, 1000000000, 0}};
    ps->maxParticles = 2000000000;
    ps->startLifetime = 5;
    ps->gameObject()->SetActive(true);
    e->RunFrames(3);
    EXPECT_EQ(ps->particleCount(), ParticleSystem::kMaxParticles);
    ps->Clear();
    ps->maxParticles = 40;
    e->RunFrames(2);
    EXPECT_EQ(ps->particleCount(), 40);
}

TEST(ParticleSystem, ParticlesMoveAgeFallAndColourOverTheirLife) {
    render_test::RenderEngine e;
    ParticleSystem* ps = Effect();
    ps->shape = engine::ParticleSystemShape::Cone;
    ps->shapeAngle = 0;
    ps->shapeRadius = 0;
    ps->startSpeed = 2;
    ps->startLifetime = 1;
    ps->gravityModifier = 1;
    ps->simulationSpace = engine::ParticleSystemSimulationSpace::World;
    ps->colorOverLifetime = true;
    ps->colorOverLifetimeStart = engine::Color(1, 1, 1, 1);
    ps->colorOverLifetimeEnd = engine::Color(1, 1, 1, 0);
    ps->gameObject()->transform()->SetPosition(Vector3(5, 0, 0));
    ps->gameObject()->SetActive(true);
    ps->Emit(1);
    ps->Simulate(0.5f);
    ASSERT_EQ(ps->particleCount(), 1);
    const auto& p = ps->particles()[0];
    EXPECT_NEAR(p.position.x, 5, 1e-4f);
    EXPECT_NEAR(p.position.z, 1.0f, 1e-3f);  // along +z at 2 units a second
    EXPECT_LT(p.position.y, -1.0f) << "gravity pulls it down";
    const engine::Mesh& quads = ps->BuildMesh();
    ASSERT_EQ(quads.vertices().size(), 4u);
    EXPECT_NEAR(quads.colors()[0].a, 0.5f, 1e-3f) << "half-way through its life";
    ps->Simulate(0.6f);
    EXPECT_EQ(ps->particleCount(), 0) << "dies at the end of its lifetime";
}

TEST(ParticleSystem, StopActionDisableHandsAPooledEffectBack) {
    render_test::RenderEngine e;
    ParticleSystem* ps = Effect();
    ps->bursts = {{0, 10, 1, 0}};
    ps->stopAction = engine::ParticleSystemStopAction::Disable;
    ps->gameObject()->SetActive(true);
    e->RunFrames(30);  // 0.5 s: the burst's particles are gone, but the duration runs on
    EXPECT_TRUE(ps->gameObject()->activeSelf());
    e->RunFrames(35);
    EXPECT_FALSE(ps->gameObject()->activeSelf()) << "finished: the object deactivates itself";

    // Taken from the pool again, it plays afresh; Stop ends it early.
    ps->gameObject()->SetActive(true);
    e->Tick();
    EXPECT_EQ(ps->particleCount(), 10);
    ps->Stop();
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_TRUE(ps->gameObject()->activeSelf()) << "live particles finish first";
    e->RunFrames(31);
    EXPECT_FALSE(ps->gameObject()->activeSelf());
}

TEST(ParticleSystem, SameSeedSameParticlesAndNoAllocationWhileRunning) {
    auto run = [](std::uint32_t seed) {
        render_test::RenderEngine e;
        e->AddSystem<engine::RenderSystem>(std::make_unique<engine::NullDevice>(64, 64));
        e.MainCamera(Vector3(0, 0, -10));
        engine::Random::InitState(seed);
        ParticleSystem* ps = Effect();
        ps->looping = true;
        ps->rateOverTime = 100;
        ps->shape = engine::ParticleSystemShape::Sphere;
        ps->gameObject()->SetActive(true);
        e->RunFrames(20);
        std::vector<Vector3> positions;
        for (const auto& p : ps->particles()) positions.push_back(p.position);
        // Steady state: the particle list and quad buffers keep their capacity.
        const auto* storage = ps->particles().data();
        e->RunFrames(60);
        EXPECT_EQ(ps->particles().data(), storage);
        return positions;
    };
    const auto a = run(7), b = run(7), c = run(8);
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}

}  // namespace
