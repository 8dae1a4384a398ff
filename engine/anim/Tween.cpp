/*
 * Animates a transform property or a colour of a target object from the value it had at first use
 * to a configured end. The state is one playback position in seconds that runs across all loops:
 * Update moves it forwards or backwards, and Apply turns it into a value without looking at
 * earlier frames, so jumping and reversing need no special handling. StartUp has to capture the
 * start value before anything is applied, which is why the methods that start or move playback
 * call it first.
 */
#include "engine/anim/Tween.h"

#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/platform/Log.h"

namespace engine {

namespace {

struct ColorBinding {
    const TypeInfo* type;
    Tween::ColorGetter get;
    Tween::ColorSetter set;
};

// Shared by all tweens. Bindings are searched in registration order, so of two that fit the same
// component the earlier one wins.
std::vector<ColorBinding>& ColorBindings() {
    static std::vector<ColorBinding> bindings;
    return bindings;
}

// Zero-length loops still need a length to divide by; this one ends within any frame.
constexpr double kMinimumDuration = 1e-6;

}  // namespace

Tween::~Tween() = default;

void Tween::RegisterColorBinding(const TypeInfo& type, ColorGetter get, ColorSetter set) {
    for (ColorBinding& b : ColorBindings()) {
        // Registering the same type again replaces its accessors, so a type never has two entries.
        if (b.type == &type) {
            b.get = get;
            b.set = set;
            return;
        }
    }
    ColorBindings().push_back({&type, get, set});
}

// Without a target, or once the reference yields null, the tween acts on its own object.
GameObject* Tween::targetObject() const {
    GameObject* t = target.get();
    return t ? t : gameObject();
}

float Tween::loopDuration() const {
    return float(std::max<double>(duration, kMinimumDuration));
}

// A negative loop count means endless, and 0 counts as one loop. Three loops of 0.5 s give 1.5 s.
float Tween::fullDuration() const {
    if (loops < 0) return std::numeric_limits<float>::infinity();
    return loopDuration() * float(std::max(1, loops));
}

bool Tween::isComplete() const {
    return loops >= 0 && position_ >= fullDuration();
}

// Finds the first component with a usable colour and remembers it, so later frames skip the
// search. For each component a registered binding is tried before a reflected field named "color".
bool Tween::ResolveColor() {
    if (colorComponent_) return true;
    // ReadColor and WriteColor choose between accessor and field by testing these for null, so
    // they're cleared before a new search.
    colorGet_ = nullptr;
    colorSet_ = nullptr;
    colorField_ = nullptr;
    for (const auto& c : targetObject()->components()) {
        const TypeInfo& type = c->GetType();
        for (const ColorBinding& b : ColorBindings()) {
            if (type.IsA(*b.type)) {
                colorComponent_ = c.get();
                colorGet_ = b.get;
                colorSet_ = b.set;
                return true;
            }
        }
        const TypeInfo* owner = nullptr;
        const FieldInfo* field = type.FindField("color", &owner);
        if (field && !field->isStatic() && field->type == &TypeOf<Color>()) {
            // The field may be declared in a base class, so the instance pointer is converted to
            // that owner type before the field's address is taken from it.
            void* instance = type.Upcast(type.InstanceOf(*c), *owner);
            colorField_ = static_cast<Color*>(field->address(instance));
            colorComponent_ = c.get();
            return true;
        }
    }
    return false;
}

Color Tween::ReadColor() {
    if (!ResolveColor()) return Color::white();
    return colorGet_ ? colorGet_(*colorComponent_) : *colorField_;
}

void Tween::WriteColor(const Color& c) {
    if (!ResolveColor()) return;
    if (colorSet_)
        colorSet_(*colorComponent_, c);
    else
        *colorField_ = c;
}

void Tween::StartUp() {
    // Tells Start that playback was already controlled by a call, so autoPlay doesn't restart the
    // tween over it.
    drivenByCode_ = true;
    // The start value is captured only once. Restart and Rewind therefore return to the original
    // value, not to wherever the target is at that moment.
    if (startedUp_) return;
    startedUp_ = true;
    delayLeft_ = std::max(0.0f, delay);
    Transform* t = targetObject()->transform();
    switch (property) {
        case TweenProperty::Position:
            startVector_ = t->position();
            break;
        case TweenProperty::LocalPosition:
            startVector_ = t->localPosition();
            break;
        case TweenProperty::Rotation:
            startEuler_ = t->eulerAngles();
            break;
        case TweenProperty::LocalRotation:
            startEuler_ = t->localEulerAngles();
            break;
        case TweenProperty::Scale:
            startVector_ = t->localScale();
            break;
        case TweenProperty::Color:
            if (!ResolveColor())
                Log::Warning("Tween on '{}': '{}' has no component with a colour to animate",
                             gameObject()->path(), targetObject()->path());
            startColor_ = ReadColor();
            break;
    }
}

// Splits the position into a loop index and a fraction of that loop. With a duration of 2,
// position 5 lies in loop 2 at local time 1, so the fraction is 0.5.
void Tween::Apply() {
    const double d = loopDuration();
    int loopIndex;
    double local;
    if (loops >= 0 && position_ >= fullDuration()) {
        // The exact end belongs to the last loop. Three loops of 2 s end at 6, where the division
        // below would give loop 3 at time 0 and snap back to the start.
        loopIndex = std::max(1, loops) - 1;
        local = d;
    } else {
        loopIndex = int(std::floor(position_ / d));
        local = position_ - double(loopIndex) * d;
    }
    float fraction = float(local / d);
    // Odd loops run in reverse. The flip comes before easing, so the way back retraces the same
    // curve, and two loops finish at the start value.
    if (loopType == TweenLoopType::Yoyo && (loopIndex & 1)) fraction = 1 - fraction;
    float e = Easing::Evaluate(ease, fraction);
    // Each finished loop adds one whole change: an eased value of 0.5 in loop 2 becomes 2.5 times
    // the change.
    if (loopType == TweenLoopType::Incremental) e += float(loopIndex);

    Transform* t = targetObject()->transform();
    switch (property) {
        case TweenProperty::Position:
        case TweenProperty::LocalPosition:
        case TweenProperty::Scale: {
            const Vector3 change = isRelative ? endValue : endValue - startVector_;
            const Vector3 v = startVector_ + change * e;
            if (property == TweenProperty::Position)
                t->SetPosition(v);
            else if (property == TweenProperty::LocalPosition)
                t->SetLocalPosition(v);
            else
                t->SetLocalScale(v);
            break;
        }
        case TweenProperty::Rotation:
        case TweenProperty::LocalRotation: {
            // A relative rotation is used as given, so 720 makes two full turns. An absolute one
            // goes through DeltaAngle per axis, since plain subtraction from 350 to 10 would swing
            // by -340 degrees.
            Vector3 change = endValue;
            if (!isRelative) {
                for (int i = 0; i < 3; ++i)
                    change[i] = Mathf::DeltaAngle(startEuler_[i], endValue[i]);
            }
            const Quaternion q = Quaternion::Euler(startEuler_ + change * e);
            if (property == TweenProperty::Rotation)
                t->SetRotation(q);
            else
                t->SetLocalRotation(q);
            break;
        }
        case TweenProperty::Color: {
            const Color change =
                isRelative ? endColor
                           : Color(endColor.r - startColor_.r, endColor.g - startColor_.g,
                                   endColor.b - startColor_.b, endColor.a - startColor_.a);
            WriteColor(Color(startColor_.r + change.r * e, startColor_.g + change.g * e,
                             startColor_.b + change.b * e, startColor_.a + change.a * e));
            break;
        }
    }
}

void Tween::Restart() {
    StartUp();
    position_ = 0;
    delayLeft_ = std::max(0.0f, delay);
    backwards_ = false;
    playing_ = true;
    Apply();
}

// Continues from the current position and keeps any delay still left. A finished tween stays
// stopped; only Restart or a jump back makes it run again.
void Tween::PlayForward() {
    StartUp();
    backwards_ = false;
    playing_ = !isComplete();
}

void Tween::PlayBackwards() {
    StartUp();
    backwards_ = true;
    // The delay applies to forward play only, so reversing drops what is left of it. At position 0
    // there is nothing to rewind and playback stays off.
    delayLeft_ = 0;
    playing_ = position_ > 0;
}

void Tween::Pause() {
    playing_ = false;
}

// Resumes in the direction last used, which Pause leaves untouched.
void Tween::Play() {
    if (backwards_)
        PlayBackwards();
    else
        PlayForward();
}

void Tween::Rewind() {
    StartUp();
    position_ = 0;
    delayLeft_ = std::max(0.0f, delay);
    playing_ = false;
    backwards_ = false;
    Apply();
}

void Tween::Complete() {
    StartUp();
    // An endless tween has no final position, so it moves to the next loop boundary: 1.3 s with a
    // duration of 0.5 goes to 1.5.
    if (loops < 0) {
        const double d = loopDuration();
        position_ = (std::floor(position_ / d) + 1) * d;
    } else {
        position_ = fullDuration();
    }
    playing_ = false;
    Apply();
    onComplete.Invoke();
}

// Clamps the time to the tween's length and skips the delay. Jumping to the end applies the final
// value but doesn't invoke onComplete.
void Tween::Goto(float seconds, bool andPlay) {
    StartUp();
    position_ = std::max(0.0, double(seconds));
    if (loops >= 0) position_ = std::min(position_, double(fullDuration()));
    delayLeft_ = 0;
    backwards_ = false;
    playing_ = andPlay && !isComplete();
    Apply();
}

void Tween::Start() {
    if (autoPlay && !drivenByCode_) Restart();
}

void Tween::Update() {
    if (!playing_) return;
    double dt = Time::deltaTime();
    if (dt <= 0) return;
    if (!backwards_) {
        if (delayLeft_ > 0) {
            // Only the part of the frame that the delay needs is used up. With 0.01 s left and a
            // 0.03 s frame, the other 0.02 s already moves the tween.
            const double wait = std::min<double>(delayLeft_, dt);
            delayLeft_ -= float(wait);
            dt -= wait;
            if (dt <= 0) return;
        }
        position_ += dt;
        if (loops >= 0 && position_ >= fullDuration()) {
            // Clamping makes the last frame land exactly on the end value. The state is settled
            // before the event fires and nothing follows it, so a handler can call Restart without
            // having its changes overwritten.
            position_ = fullDuration();
            playing_ = false;
            Apply();
            onComplete.Invoke();
            return;
        }
    } else {
        // Running backwards ends at position 0 for endless tweens too, and reports through
        // onRewind instead of onComplete.
        position_ -= dt;
        if (position_ <= 0) {
            position_ = 0;
            playing_ = false;
            Apply();
            onRewind.Invoke();
            return;
        }
    }
    Apply();
}

void Tween::Reflect(TypeBuilder<Tween>& t) {
    t.Field("property", &Tween::property);
    t.Field("target", &Tween::target);
    t.Field("endValue", &Tween::endValue);
    t.Field("endColor", &Tween::endColor);
    t.Field("isRelative", &Tween::isRelative);
    t.Field("duration", &Tween::duration);
    t.Field("ease", &Tween::ease);
    t.Field("delay", &Tween::delay);
    t.Field("loops", &Tween::loops);
    t.Field("loopType", &Tween::loopType);
    t.Field("autoPlay", &Tween::autoPlay);
    t.Field("onComplete", &Tween::onComplete);
    t.Field("onRewind", &Tween::onRewind);
    // The methods registered here take no arguments; Goto, which needs two, is reachable from C++
    // only as far as this list goes.
    t.Method("Restart", &Tween::Restart);
    t.Method("PlayForward", &Tween::PlayForward);
    t.Method("PlayBackwards", &Tween::PlayBackwards);
    t.Method("Pause", &Tween::Pause);
    t.Method("Play", &Tween::Play);
    t.Method("Rewind", &Tween::Rewind);
    t.Method("Complete", &Tween::Complete);
}

}  // namespace engine
