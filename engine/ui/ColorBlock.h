/*
 * Groups a control's state tints as plain values with defaults, and registers them for reflection.
 */
#pragma once
// ColorBlock: the tints a selectable gives its target graphic in each state, multiplied by
// colorMultiplier.

#include "engine/math/Color.h"
#include "engine/reflect/TypeBuilder.h"

namespace engine {

struct ColorBlock {
    ENGINE_STRUCT(ColorBlock)
    Color normalColor = Color::white();
    // Same default as selectedColor, so the two states look alike until one is changed.
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color selectedColor{0.96f, 0.96f, 0.96f, 1};
    // The same grey as pressedColor, told apart by its half alpha.
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1;

    // The registered names are separate strings, so renaming a member does not rename its field.
    static void Reflect(TypeBuilder<ColorBlock>& t) {
        t.Field("normalColor", &ColorBlock::normalColor);
        t.Field("highlightedColor", &ColorBlock::highlightedColor);
        t.Field("pressedColor", &ColorBlock::pressedColor);
        t.Field("selectedColor", &ColorBlock::selectedColor);
        t.Field("disabledColor", &ColorBlock::disabledColor);
        t.Field("colorMultiplier", &ColorBlock::colorMultiplier);
    }
};

}  // namespace engine
