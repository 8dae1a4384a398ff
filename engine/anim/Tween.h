#pragma once
// Tween: a configured animation of one property of an object — its position, rotation, scale or
// colour — from the value it has when the tween first starts to `endValue` (or `endColor`), over
// `duration` seconds of game time (scaled: a frozen time scale freezes the tween), shaped by
// `ease`, after `delay`, repeated `loops` times. Code drives it like a tape deck:
//
//     door->Restart();        // back to the start value, wait the delay, play forward
//     door->PlayBackwards();  // from where it is back towards the start value
//     head->Pause();          // hold where it is; Play() continues in the same direction
//
// The start value is taken once, at the first start (the first Restart, PlayForward, Goto, or the
// auto-play on the first frame), so every later restart returns to the same place. Playing
// backwards never waits for the delay. With `loops` above 1 (or -1 for endless) the tween repeats:
// from the start (Restart), back and forth (Yoyo), or onwards by the same change each time
// (Incremental).
//
// Colour: the target object's first component with a colour binding (RegisterColorBinding, for
// types whose colour is behind a property) or, failing that, with a reflected field "color" of type
// Color.
//
// A tween advances in its own Update, so it pauses while the component is disabled or its object
// inactive, and allocates nothing while it plays.

#include "engine/anim/Easing.h"
#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/reflect/HandlerList.h"

namespace engine {

enum class TweenProperty : std::int32_t {
    Position = 0,  // world position
    LocalPosition = 1,
    Rotation = 2,       // world rotation; endValue holds Euler degrees
    LocalRotation = 3,  // local rotation; endValue holds Euler degrees
    Scale = 4,          // local scale
    Color = 5,
};

enum class TweenLoopType : std::int32_t { Restart = 0, Yoyo = 1, Incremental = 2 };

class Tween : public Behaviour {
    ENGINE_TYPE(Tween, Behaviour)
public:
    TweenProperty property = TweenProperty::LocalPosition;
    /// The object to animate; null animates the tween's own object.
    Ref<GameObject> target;
    /// Position, Euler angles or scale to reach.
    Vector3 endValue = Vector3::zero();
    Color endColor = Color::white();
    /// `endValue` (or `endColor`) is added to the start value instead of replacing it. Relative
    /// rotations may exceed half a turn (a relative 360 is a full spin); absolute ones take the
    /// short way round.
    bool isRelative = false;
    /// Seconds per loop (0 or less jumps to the end in the first frame).
    float duration = 1.0f;
    Ease ease = Ease::OutQuad;
    /// Seconds to wait before playing forward from the start.
    float delay = 0.0f;
    /// Times to play; -1 repeats for ever.
    int loops = 1;
    TweenLoopType loopType = TweenLoopType::Restart;
    /// Plays forward (after the delay) from the first frame, unless code drove it before.
    bool autoPlay = true;
    /// When playing forward reaches the end.
    HandlerList onComplete;
    /// When playing backwards reaches the start.
    HandlerList onRewind;

    Tween() = default;
    ~Tween() override;

    /// Back to the start value, then forward from the beginning (after the delay).
    void Restart();
    /// Forward from where it is (waiting the delay only if it never played).
    void PlayForward();
    /// Backwards from where it is towards the start value.
    void PlayBackwards();
    /// Holds where it is.
    void Pause();
    /// Resumes in the direction it last played.
    void Play();
    /// To the start value, paused; the next PlayForward waits the delay again.
    void Rewind();
    /// To the end value (of the last loop), paused; endless tweens go to the end of the current
    /// loop.
    void Complete();
    /// To `seconds` into the tween (delay not counted), paused unless `andPlay` (forward).
    void Goto(float seconds, bool andPlay = false);

    bool isPlaying() const { return playing_; }
    bool isBackwards() const { return backwards_; }
    /// Seconds into the tween, loops included, delay not.
    float elapsed() const { return float(position_); }
    /// duration × loops, or infinity for endless loops.
    float fullDuration() const;
    /// At the end of its last loop.
    bool isComplete() const;

    /// How the colour of components of `type` is read and written (for types whose colour is not a
    /// plain reflected field, such as a renderer's material colour).
    using ColorGetter = Color (*)(Component&);
    using ColorSetter = void (*)(Component&, const Color&);
    static void RegisterColorBinding(const TypeInfo& type, ColorGetter get, ColorSetter set);

    static void Reflect(TypeBuilder<Tween>& t);

protected:
    void Start() override;
    void Update() override;

private:
    GameObject* targetObject() const;
    /// Takes the start value on the first start.
    void StartUp();
    /// Puts the target where position_ says.
    void Apply();
    float loopDuration() const;
    bool ResolveColor();
    Color ReadColor();
    void WriteColor(const Color& c);

    double position_ = 0;
    float delayLeft_ = 0;
    bool playing_ = false;
    bool backwards_ = false;
    bool startedUp_ = false;
    bool drivenByCode_ = false;
    Vector3 startVector_;
    Vector3 startEuler_;
    Color startColor_;
    // The colour's home, found at start-up.
    Ref<Component> colorComponent_;
    ColorGetter colorGet_ = nullptr;
    ColorSetter colorSet_ = nullptr;
    Color* colorField_ = nullptr;
};

}  // namespace engine
