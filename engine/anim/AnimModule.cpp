/*
 * Registers the tween component and its three enumerations with the type registry under one module
 * name. The work sits in a callback that receives the module, so callers need nothing beyond
 * RegisterAnimModule itself. Each enum is given as pairs of text and value, which lets data refer
 * to a value by name.
 */
#include "engine/anim/AnimModule.h"

#include "engine/anim/Tween.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

void RegisterAnimModule() {
    TypeRegistry::Instance().Register("engine.anim", "1.0.0", [](CodeModule& m) {
        // The text is tied to the value by hand, so an enumerator added later needs its own pair
        // here before it can be found by name.
        m.AddEnum<TweenProperty>("engine::TweenProperty",
                                 {{"Position", TweenProperty::Position},
                                  {"LocalPosition", TweenProperty::LocalPosition},
                                  {"Rotation", TweenProperty::Rotation},
                                  {"LocalRotation", TweenProperty::LocalRotation},
                                  {"Scale", TweenProperty::Scale},
                                  {"Color", TweenProperty::Color}});
        m.AddEnum<TweenLoopType>("engine::TweenLoopType",
                                 {{"Restart", TweenLoopType::Restart},
                                  {"Yoyo", TweenLoopType::Yoyo},
                                  {"Incremental", TweenLoopType::Incremental}});
        // Apart from Linear, each curve family comes in three variants: In shapes the start of the
        // motion, Out the end, and InOut both.
        m.AddEnum<Ease>("engine::Ease",
                        {{"Linear", Ease::Linear},          {"InSine", Ease::InSine},
                         {"OutSine", Ease::OutSine},        {"InOutSine", Ease::InOutSine},
                         {"InQuad", Ease::InQuad},          {"OutQuad", Ease::OutQuad},
                         {"InOutQuad", Ease::InOutQuad},    {"InCubic", Ease::InCubic},
                         {"OutCubic", Ease::OutCubic},      {"InOutCubic", Ease::InOutCubic},
                         {"InQuart", Ease::InQuart},        {"OutQuart", Ease::OutQuart},
                         {"InOutQuart", Ease::InOutQuart},  {"InQuint", Ease::InQuint},
                         {"OutQuint", Ease::OutQuint},      {"InOutQuint", Ease::InOutQuint},
                         {"InExpo", Ease::InExpo},          {"OutExpo", Ease::OutExpo},
                         {"InOutExpo", Ease::InOutExpo},    {"InCirc", Ease::InCirc},
                         {"OutCirc", Ease::OutCirc},        {"InOutCirc", Ease::InOutCirc},
                         {"InBack", Ease::InBack},          {"OutBack", Ease::OutBack},
                         {"InOutBack", Ease::InOutBack},    {"InElastic", Ease::InElastic},
                         {"OutElastic", Ease::OutElastic},  {"InOutElastic", Ease::InOutElastic},
                         {"InBounce", Ease::InBounce},      {"OutBounce", Ease::OutBounce},
                         {"InOutBounce", Ease::InOutBounce}});
        // The name is spelled out with its namespace, like the enum names above, so renaming the
        // class means changing this text too, along with data that uses it.
        m.Add<Tween>("engine::Tween");
    });
}

}  // namespace engine
