#pragma once
// DefaultControls: ready-made UI objects built in code, with the structure the controls expect
// (a slider's fill area and handle slide area, an input field's label and placeholder) — for
// tools, tests and widgets that build their UI without a content file. Every function creates
// the objects under `parent` (null: the scene root) and returns the control's object.

#include <string_view>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

namespace engine {

class Button;
class Canvas;
class GameObject;
class Image;
class InputField;
class ScrollRect;
class Slider;
class Text;
class Toggle;
class Transform;

class DefaultControls {
public:
    /// A screen-space overlay canvas scaled to the 1080 x 1920 portrait reference (match width),
    /// with an EventSystem in the scene if there is none.
    static Canvas* CreateCanvas(std::string_view name = "Canvas");
    /// An empty UI object with a RectTransform of `size` at `position` (anchored at the centre).
    static GameObject* CreateUiObject(std::string_view name, Transform* parent,
                                      Vector2 size = {100, 100}, Vector2 position = {});
    static Image* CreateImage(std::string_view name, Transform* parent, Color color,
                              Vector2 size = {100, 100}, Vector2 position = {});
    static Text* CreateText(std::string_view name, Transform* parent, std::string_view text,
                            int fontSize = 32, Vector2 size = {300, 60}, Vector2 position = {});
    static Button* CreateButton(std::string_view name, Transform* parent, std::string_view label,
                                Vector2 size = {240, 80}, Vector2 position = {});
    static Toggle* CreateToggle(std::string_view name, Transform* parent, std::string_view label,
                                Vector2 size = {300, 60}, Vector2 position = {});
    static Slider* CreateSlider(std::string_view name, Transform* parent, Vector2 size = {400, 40},
                                Vector2 position = {});
    static InputField* CreateInputField(std::string_view name, Transform* parent,
                                        std::string_view placeholder = "Enter text...",
                                        Vector2 size = {400, 70}, Vector2 position = {});
    /// A vertical scroll view: the ScrollRect's object holds "Viewport" (clipping) holding
    /// "Content" (top-anchored, full width).
    static ScrollRect* CreateScrollView(std::string_view name, Transform* parent,
                                        Vector2 size = {400, 400}, Vector2 position = {});
};

}  // namespace engine
