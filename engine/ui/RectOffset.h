#pragma once
// RectOffset: insets of a rectangle's four edges, in UI units (a layout group's padding).

#include "engine/reflect/TypeBuilder.h"

namespace engine {

struct RectOffset {
    ENGINE_STRUCT(RectOffset)
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;

    int horizontal() const { return left + right; }
    int vertical() const { return top + bottom; }

    static void Reflect(TypeBuilder<RectOffset>& t) {
        t.Field("left", &RectOffset::left);
        t.Field("right", &RectOffset::right);
        t.Field("top", &RectOffset::top);
        t.Field("bottom", &RectOffset::bottom);
    }
};

}  // namespace engine
