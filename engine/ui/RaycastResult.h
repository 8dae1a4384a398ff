#pragma once
// RaycastResult: one element under a screen point, as the UI raycast reports it.

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/reflect/Ref.h"

namespace engine {

class Canvas;
class GameObject;
class Graphic;

struct RaycastResult {
    Ref<GameObject> gameObject;
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;
    /// From the camera to the hit point (0 for overlay canvases).
    float distance = 0;
    /// Drawing order within its canvas (higher is drawn later, on top).
    int depth = 0;
    int sortingOrder = 0;
    Vector2 screenPosition;
    Vector3 worldPosition;

    bool isValid() const { return gameObject.get() != nullptr; }
};

}  // namespace engine
