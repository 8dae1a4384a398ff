/*
 * Simulates particles on the CPU and turns the live ones into a quad mesh for drawing. Update
 * passes the frame time to Simulate, which ages and moves live particles, emits new ones from
 * bursts and the steady rate, then checks whether the stop action is due. Every new particle goes
 * through Emit and EmitOne, which share the cap from capacity(). BuildMesh later reads the same
 * particle list. Reserve must have run before particles are added or the mesh is built, because
 * the index buffer is filled there and only sliced afterwards.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/math/FiniteNumber.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "engine/core/GameObject.h"
#include "engine/core/ObjectLifetime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/platform/Random.h"
#include "engine/render/RenderRegistry.h"

namespace engine {

namespace {

// A magnitude only; Simulate applies the downward sign.
constexpr float kGravity = 9.81f;

Vector3 RandomUnitVector() {
    // Uniform on the sphere: z uniform in [-1, 1] and an angle around it.
    const float z = Random::Range(-1.0f, 1.0f);
    const float a = Random::Range(0.0f, 2 * Mathf::PI);
    // Radius of the sphere's circle at height z: z = 0.6 gives 0.8. The max keeps rounding near
    // the poles from handing sqrt a negative number.
    const float r = std::sqrt(std::max(0.0f, 1 - z * z));
    return {r * std::cos(a), r * std::sin(a), z};
}

}  // namespace

void ParticleBurst::Reflect(TypeBuilder<ParticleBurst>& t) {
    t.Field("time", &ParticleBurst::time);
    t.Field("count", &ParticleBurst::count);
    t.Field("cycles", &ParticleBurst::cycles);
    t.Field("interval", &ParticleBurst::interval);
}

// The system may be in either list, waiting or enabled, so both must drop the pointer before the
// object goes.
ParticleSystem::~ParticleSystem() {
    RenderRegistry::Remove(RenderRegistry::particleSystems(), this);
    RenderRegistry::Remove(RenderRegistry::setAsideParticleSystems(), this);
}

void ParticleSystem::Awake() {
    mesh_.SetName("Particles");
    mesh_.MarkDynamic();
    Reserve();
}

void ParticleSystem::SetAsideStorage() {
    Reserve();
    RenderRegistry::Add(RenderRegistry::setAsideParticleSystems(), this);
    RenderRegistry::KeepRoomForWaiting();
}

// Moves the system from the waiting list to the drawn one, so it is not left in both.
void ParticleSystem::OnEnable() {
    RenderRegistry::Remove(RenderRegistry::setAsideParticleSystems(), this);
    RenderRegistry::Add(RenderRegistry::particleSystems(), this);
    if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
    RenderRegistry::Remove(RenderRegistry::particleSystems(), this);
    // A disabled effect does not resume half-way: the next enable starts it afresh.
    playing_ = false;
    stopActionPending_ = false;
    particles_.clear();
}

int ParticleSystem::capacity() const {
    return std::clamp(maxParticles, 0, kMaxParticles);
}

void ParticleSystem::Reserve() {
    burstsFired_.reserve(bursts.size());
    const size_t max = size_t(capacity());
    // Both tests are needed: particle capacity says nothing about whether the indices were
    // written. Lowering maxParticles keeps the larger storage; raising it comes back here and
    // grows everything.
    if (particles_.capacity() >= max && indices_.size() >= max * 6) return;
    particles_.reserve(max);
    positions_.reserve(max * 4);
    corners_.reserve(max * 4);
    uvs_.reserve(max * 4);
    colors_.reserve(max * 4);
    indices_.resize(max * 6);
    mesh_.Reserve(max * 4, max * 6, true);
    for (size_t i = 0; i < max; ++i) {
        // Four vertices per particle, so particle 2 starts at vertex 8 and gets indices 8, 9, 10,
        // 8, 10, 11. These depend only on the slot, never on the particle in it, so they are
        // written once.
        const std::uint32_t v = std::uint32_t(i * 4);
        // Two triangles per quad; drawn with culling off, so the winding does not matter.
        const std::uint32_t quad[6] = {v, v + 1, v + 2, v, v + 2, v + 3};
        std::copy(quad, quad + 6, indices_.begin() + std::ptrdiff_t(i * 6));
    }
}

void ParticleSystem::Play() {
    Reserve();
    // Calling Play while already playing leaves the cycle where it is. After Stop it restarts from
    // zero, and particles still alive are kept.
    if (!playing_) {
        time_ = 0;
        emitAccumulator_ = 0;
        burstsFired_.assign(bursts.size(), 0);
    }
    playing_ = true;
    stopActionPending_ = true;
}

void ParticleSystem::Stop() {
    playing_ = false;
}

void ParticleSystem::Clear() {
    particles_.clear();
}

void ParticleSystem::Emit(int count) {
    // Negative when maxParticles was lowered below the live count; the loop then makes nothing, as
    // it does for a negative count.
    Reserve();
    // Only what fits is made: a count of a billion costs no more than filling the system.
    const int room = capacity() - int(particles_.size());
    for (int i = 0; i < std::min(count, room); ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
    if (int(particles_.size()) >= capacity()) return;
    Vector3 dir;
    Vector3 pos;
    switch (shape) {
        case ParticleSystemShape::Sphere:
            dir = RandomUnitVector();
            // The cube root spreads particles evenly through the volume: half the radius holds one
            // eighth of the ball, and a random 0.125 maps to 0.5. Without it they would crowd the
            // centre.
            pos = dir * (shapeRadius * std::cbrt(Random::value()));
            break;
        case ParticleSystemShape::Hemisphere:
            dir = RandomUnitVector();
            if (dir.z < 0) dir.z = -dir.z;
            pos = dir * (shapeRadius * std::cbrt(Random::value()));
            break;
        case ParticleSystemShape::Cone: {
            const float a = Random::Range(0.0f, 2 * Mathf::PI);
            // Square root for the same reason on a disc: a quarter of the area lies within half
            // the radius.
            const float r = shapeRadius * std::sqrt(Random::value());
            // The tangent grows without bound towards 90 degrees, hence the limit of 89.
            const float spread = std::tan(std::clamp(shapeAngle, 0.0f, 89.0f) * Mathf::Deg2Rad);
            // Lean grows with distance from the axis: straight ahead at the centre, the full
            // shapeAngle at the rim. A zero radius has no distance to go by, so a random fraction
            // is used and the cone still spreads.
            const float rim = shapeRadius > 0 ? r / shapeRadius : Random::value();
            pos = Vector3(std::cos(a) * r, std::sin(a) * r, 0);
            dir = Vector3(std::cos(a) * rim * spread, std::sin(a) * rim * spread, 1).normalized();
            break;
        }
    }
    Particle p;
    p.position = pos;
    p.velocity = dir * startSpeed;
    // World-space particles are converted once, at birth, so moving the object later does not drag
    // them along. Local ones stay relative and are converted in BuildMesh.
    if (simulationSpace == ParticleSystemSimulationSpace::World) {
        const Transform* t = transform();
        p.position = t->TransformPoint(pos);
        p.velocity = t->TransformDirection(p.velocity);
    }
    // Kept above zero because BuildMesh divides age by lifetime.
    p.lifetime = std::max(startLifetime, 1e-4f);
    p.size = startSize;
    p.color = startColor;
    particles_.push_back(p);
}

void ParticleSystem::Update() {
    Simulate(Time::deltaTime());
}

void ParticleSystem::Simulate(float dt) {
    if (dt < 0) dt = 0;
    // Age and move the live particles; dead ones are swapped out (order does not matter).
    Vector3 gravity(0, -kGravity * gravityModifier, 0);
    // Local velocities live in the object's space, so world down is turned into that space;
    // otherwise a tilted object's particles would fall sideways.
    if (simulationSpace == ParticleSystemSimulationSpace::Local && gravityModifier != 0 &&
        gameObject())
        gravity = transform()->InverseTransformDirection(gravity);
    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // The index is not advanced here, since the particle moved into this slot has not been
            // aged yet.
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        ++i;
    }

    if (playing_) {
        // A zero or negative duration would leave the loop below with steps that never use up the
        // time.
        const float cycleLength = std::max(duration, 1e-3f);
        float remaining = dt;
        // Emit cycle by cycle so a long step across a loop boundary fires each burst once per loop.
        while (playing_) {
            // Stops at the cycle's end. With duration 5, time_ 4.9 and dt 0.3, the first pass
            // covers 0.1 and wraps, the second covers the other 0.2.
            const float step = std::min(remaining, cycleLength - time_);
            const float to = time_ + step;
            for (size_t b = 0; b < bursts.size(); ++b) {
                const ParticleBurst& burst = bursts[b];
                // Bursts may have been added since Play sized the counters; new ones start at zero
                // fired.
                if (burstsFired_.size() < bursts.size()) burstsFired_.resize(bursts.size(), 0);
                // Each repetition fires once its time has been reached within this cycle.
                while (burstsFired_[b] < std::clamp(burst.cycles, 1, kMaxBurstCycles)) {
                    // With time 1, interval 0.5 and 3 cycles, firing times are 1, 1.5 and 2. A
                    // long step can pass several, and all of them fire in it.
                    const float at = burst.time + burstsFired_[b] * std::max(burst.interval, 0.0f);
                    if (at > to) break;
                    Emit(burst.count);
                    ++burstsFired_[b];
                }
            }
            emitAccumulator_ += std::max(rateOverTime, 0.0f) * step;
            // Converted with a check: a huge rate makes a count no int holds (or infinity).
            const int n = FiniteNumber::ToInt(emitAccumulator_, 0, kMaxParticles);
            // The unspent part carries over, so low rates still emit: 2.5 accumulated with 2 taken
            // leaves 0.5. At the cap the backlog is dropped, which also stops an infinite value
            // from persisting.
            emitAccumulator_ = n < kMaxParticles ? emitAccumulator_ - float(n) : 0.0f;
            // Emission follows the ageing loop, so new particles are first moved by the next
            // Simulate.
            Emit(n);
            time_ = to;
            remaining -= step;
            // The tolerance absorbs float error that would leave time_ just short of the end.
            if (time_ >= cycleLength - 1e-6f) {
                if (looping) {
                    time_ = 0;
                    std::fill(burstsFired_.begin(), burstsFired_.end(), 0);
                } else {
                    time_ = cycleLength;
                    playing_ = false;
                }
            }
            if (remaining <= 1e-7f) break;
        }
    }
    FinishIfDone();
}

void ParticleSystem::FinishIfDone() {
    // Stop and Clear do not run the action themselves; it waits for the next Simulate that finds
    // nothing alive. Particles from Emit alone, without Play, never trigger it.
    if (playing_ || !particles_.empty() || !stopActionPending_) return;
    // Cleared before acting, so one Play leads to at most one stop action.
    stopActionPending_ = false;
    if (!gameObject()) return;
    switch (stopAction) {
        case ParticleSystemStopAction::None:
            break;
        case ParticleSystemStopAction::Disable:
            gameObject()->SetActive(false);
            break;
        case ParticleSystemStopAction::Destroy:
            Destroy(gameObject());
            break;
    }
}

const Mesh& ParticleSystem::BuildMesh() {
    const size_t n = particles_.size();
    // Stays within the reserved room, so resizing does not allocate.
    positions_.resize(n * 4);
    corners_.resize(n * 4);
    uvs_.resize(n * 4);
    colors_.resize(n * 4);
    const bool local = simulationSpace == ParticleSystemSimulationSpace::Local;
    const Matrix4x4& toWorld = transform()->localToWorldMatrix();
    static constexpr float kCorner[4][2] = {
        {-0.5f, -0.5f}, {-0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, -0.5f}};
    for (size_t i = 0; i < n; ++i) {
        const Particle& p = particles_[i];
        const Vector3 centre = local ? toWorld.MultiplyPoint3x4(p.position) : p.position;
        Color c = p.color;
        if (colorOverLifetime)
            c = c * Color::Lerp(colorOverLifetimeStart, colorOverLifetimeEnd, p.age / p.lifetime);
        for (int k = 0; k < 4; ++k) {
            positions_[i * 4 + k] = centre;
            // Size is carried only by this offset, since all four positions equal the centre: size
            // 2 gives corners at plus and minus 1.
            corners_[i * 4 + k] = Vector3(kCorner[k][0] * p.size, kCorner[k][1] * p.size, 0);
            uvs_[i * 4 + k] = Vector2(kCorner[k][0] + 0.5f, kCorner[k][1] + 0.5f);
            colors_[i * 4 + k] = c;
        }
    }
    mesh_.SetVertices(positions_);
    mesh_.SetNormals(corners_);
    mesh_.SetUVs(uvs_);
    mesh_.SetColors(colors_);
    // Only the first n quads of the prepared indices are passed, so slots beyond the live count
    // are not drawn.
    mesh_.SetTriangles(std::span<const std::uint32_t>(indices_.data(), n * 6));
    return mesh_;
}

void ParticleSystem::Reflect(TypeBuilder<ParticleSystem>& t) {
    t.Field("duration", &ParticleSystem::duration);
    t.Field("looping", &ParticleSystem::looping);
    t.Field("playOnAwake", &ParticleSystem::playOnAwake);
    t.Field("startLifetime", &ParticleSystem::startLifetime);
    t.Field("startSpeed", &ParticleSystem::startSpeed);
    t.Field("startSize", &ParticleSystem::startSize);
    t.Field("startColor", &ParticleSystem::startColor);
    t.Field("gravityModifier", &ParticleSystem::gravityModifier);
    t.Field("simulationSpace", &ParticleSystem::simulationSpace);
    t.Field("maxParticles", &ParticleSystem::maxParticles);
    t.Field("stopAction", &ParticleSystem::stopAction);
    t.Field("rateOverTime", &ParticleSystem::rateOverTime);
    t.Field("bursts", &ParticleSystem::bursts);
    t.Field("shape", &ParticleSystem::shape);
    t.Field("shapeAngle", &ParticleSystem::shapeAngle);
    t.Field("shapeRadius", &ParticleSystem::shapeRadius);
    t.Field("colorOverLifetime", &ParticleSystem::colorOverLifetime);
    t.Field("colorOverLifetimeStart", &ParticleSystem::colorOverLifetimeStart);
    t.Field("colorOverLifetimeEnd", &ParticleSystem::colorOverLifetimeEnd);
    t.Field("material", &ParticleSystem::material);
    t.Property("isPlaying", &ParticleSystem::isPlaying);
    t.Property("particleCount", &ParticleSystem::particleCount);
    t.Method("Play", &ParticleSystem::Play);
    t.Method("Stop", &ParticleSystem::Stop);
    t.Method("Clear", &ParticleSystem::Clear);
}

}  // namespace engine
