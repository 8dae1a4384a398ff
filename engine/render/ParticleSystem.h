#pragma once
// ParticleSystem: a CPU particle effect — bursts and a steady rate over a duration, each particle
// with a lifetime, a start speed along the emission shape, a start size and colour, a colour blend
// over its life and gravity — drawn as camera-facing quads in the transparent pass.
//
// Playing: with playOnAwake the system starts whenever it is enabled (a pooled effect plays when
// its object is taken from the pool). Stop() ends emission and lets live particles finish;
// Clear() removes them. Once a stopped (or finished non-looping) system has no particles left,
// `stopAction` runs: Disable deactivates its object, which hands a pooled effect back to its pool.
//
// Random choices draw from engine::Random, so seeded runs repeat exactly. Storage is sized by
// maxParticles when the system starts; simulating and building the quads allocate nothing per
// frame.
//
// Limits, whatever content says: at most kMaxParticles live particles per system (storage is
// sized by it), bursts repeat at most kMaxBurstCycles times per cycle, and an emission rate or a
// burst count beyond what fits only fills the system: nothing loops once per requested particle.

#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Mesh.h"
#include "engine/math/Color.h"
#include "engine/render/Material.h"

namespace engine {

enum class ParticleSystemSimulationSpace { Local = 0, World = 1 };
enum class ParticleSystemStopAction { None = 0, Disable = 1, Destroy = 2 };
/// Where particles start and which way they fly: Sphere (anywhere in a ball of shapeRadius,
/// outwards), Hemisphere (its half towards local +z), Cone (from a disc of shapeRadius, spreading
/// up to shapeAngle degrees around local +z).
enum class ParticleSystemShape { Sphere = 0, Hemisphere = 1, Cone = 2 };

struct ParticleBurst {
    ENGINE_STRUCT(ParticleBurst)
    /// Seconds after the start of each cycle of the system's duration.
    float time = 0;
    int count = 30;
    /// How many times it repeats, `interval` seconds apart.
    int cycles = 1;
    float interval = 0.01f;

    static void Reflect(TypeBuilder<ParticleBurst>& t);
};

class ParticleSystem : public Behaviour {
    ENGINE_TYPE(ParticleSystem, Behaviour)
public:
    static constexpr int kMaxParticles = 100000;
    static constexpr int kMaxBurstCycles = 10000;

    struct Particle {
        Vector3 position;  // in simulation space
        Vector3 velocity;
        float age = 0;
        float lifetime = 1;
        float size = 1;
        Color color;
    };

    // -- Main --
    float duration = 5;
    bool looping = true;
    bool playOnAwake = true;
    float startLifetime = 5;
    float startSpeed = 5;
    float startSize = 1;
    Color startColor = Color::white();
    /// Multiples of the standard gravity (9.81 down).
    float gravityModifier = 0;
    ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;
    int maxParticles = 1000;
    ParticleSystemStopAction stopAction = ParticleSystemStopAction::None;
    // -- Emission --
    float rateOverTime = 10;
    std::vector<ParticleBurst> bursts;
    // -- Shape --
    ParticleSystemShape shape = ParticleSystemShape::Cone;
    float shapeAngle = 25;
    float shapeRadius = 1;
    // -- Colour over lifetime (multiplies the start colour) --
    bool colorOverLifetime = false;
    Color colorOverLifetimeStart = Color::white();
    Color colorOverLifetimeEnd{1, 1, 1, 0};
    // -- Renderer --
    /// Null: the renderer's built-in soft round "Particle" material.
    Ref<Material> material;

    ~ParticleSystem() override;

    void Play();
    /// Ends emission; live particles finish their lives.
    void Stop();
    /// Removes every live particle.
    void Clear();
    /// Adds `count` particles now (up to maxParticles), playing or not.
    void Emit(int count);
    /// Advances the simulation by `dt` seconds (Update does this with the frame's game time).
    void Simulate(float dt);

    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return playing_; }
    /// Playing, or particles still alive.
    bool IsAlive() const { return playing_ || !particles_.empty(); }
    int particleCount() const { return int(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    /// Seconds into the current cycle.
    float time() const { return time_; }

    /// The quads to draw, in world space: each vertex holds its particle's centre, the corner
    /// offset (x, y in the normal channel, scaled by size) and colour; the shader turns it to face
    /// the camera. Rebuilt in place.
    const Mesh& BuildMesh();

    static void Reflect(TypeBuilder<ParticleSystem>& t);

protected:
    void Awake() override;
    /// Its particles' storage, and a place in the renderer's lists (RenderRegistry::setAside).
    void SetAsideStorage() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Reserve();
    /// maxParticles within [0, kMaxParticles].
    int capacity() const;
    void EmitOne();
    void FinishIfDone();

    std::vector<Particle> particles_;
    std::vector<int> burstsFired_;  // per burst: cycles fired in the current loop
    bool playing_ = false;
    bool stopActionPending_ = false;  // played since the last stop action
    float time_ = 0;
    float emitAccumulator_ = 0;
    Mesh mesh_;
    std::vector<Vector3> positions_, corners_;
    std::vector<Vector2> uvs_;
    std::vector<Color> colors_;
    std::vector<std::uint32_t> indices_;
};

}  // namespace engine
