#pragma once
// CreativeObjectPicker: tap an object in the running game while the live debug panel shows, then
// inspect and tweak it from the panel (group "CreativeObjectPicker"): its name, the colour of its
// renderers' own materials (copies, so objects that shared a material keep theirs), its scale and
// whether it is drawn.
//
// Picking (with ObjectPicker on, the live debug module visible, the primary pointer pressed this
// frame and not over the panel's object "LiveDebug"): a ray from the main camera through the
// pointer, 1000 units, all layers; the nearest hit whose object is visible to some camera wins
// (the first returned among equal distances). A tap that hits nothing visible keeps the pick.
// The renderer list (the object's own renderers, then its active descendants') is taken when
// picking. Switching ObjectPicker off forgets the object but keeps that list, so colour and
// visibility still reach the last pick's renderers; renderers destroyed since are skipped.

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/reflect/Ref.h"
#include "engine/render/Renderer.h"

namespace OrvoGames::OrvoConsole::Creatives {

class CreativeObjectPicker : public engine::Behaviour {
    ENGINE_TYPE(CreativeObjectPicker, engine::Behaviour)
public:
    static constexpr float kPickDistance = 1000;
    /// The object whose UI hits shield the game from taps.
    static constexpr const char* kPanelName = "LiveDebug";

    static inline engine::Ref<engine::GameObject> currentlyPicked;
    static inline std::vector<engine::Ref<engine::Renderer>> currentlyPickedRenderersCache;
    bool objectPickerActive = false;

    bool ObjectPicker() const { return objectPickerActive; }
    void SetObjectPicker(bool active);
    std::string PickedObjectName() const;
    engine::Color PickedObjectColor() const;
    void SetPickedObjectColor(const engine::Color& color);
    engine::Vector3 PickedObjectScale() const;
    void SetPickedObjectScale(const engine::Vector3& scale);
    bool PickedObjectVisible() const;
    void SetPickedObjectVisible(bool visible);

    /// Whether the primary pointer is over the live debug panel.
    static bool IsPointerOverUIObject();
    /// Whether some camera sees at least one of the object's renderers.
    static bool GameObjectIsVisible(const engine::GameObject& go);
    static std::vector<engine::Ref<engine::Renderer>> AllRenderers(const engine::GameObject& go);

    static void Reflect(engine::TypeBuilder<CreativeObjectPicker>& t);

protected:
    void Update() override;

private:
    void Pick();
};

}  // namespace OrvoGames::OrvoConsole::Creatives
