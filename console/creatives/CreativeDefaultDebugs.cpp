/*
 * Supplies general console actions as static members, so they need no scene object, and creates
 * the two creative tools at start-up. Reflect publishes the actions, while Init is left unmarked
 * and so never becomes a button.
 */
#include "console/creatives/CreativeDefaultDebugs.h"

#include <exception>

#include "console/core/attributes/DebuggableAttribute.h"
#include "console/creatives/CreativeCamera.h"
#include "console/creatives/CreativeObjectPicker.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectLifetime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/platform/Log.h"
#include "engine/platform/PlayerPrefs.h"

namespace OrvoGames::OrvoConsole::Creatives {

using Core::Attributes::DebuggableActionAttribute;
using Core::Attributes::DebuggableFieldAttribute;

// The flag records only what was asked for here: a time scale set by other code does not show in
// TimeStop. A slow-motion scale of 0.5 comes back as 1 after a stop and release.
void CreativeDefaultDebugs::SetTimeStop(bool stop) {
    engine::Time::SetTimeScale(stop ? 0.0f : 1.0f);
    timeStopped = stop;
}

void CreativeDefaultDebugs::ResetAllSavedData() {
    try {
        // The success message is reached only if the deletion did not throw.
        engine::PlayerPrefs::DeleteAll();
        engine::Log::Info("All saved data was deleted");
    } catch (const std::exception& e) {
        engine::Log::Error("The saved data could not be deleted: {}", e.what());
    }
}

void CreativeDefaultDebugs::ReloadFirstScene() {
    engine::SceneManager::LoadScene(0);
}

// Nothing here checks for existing objects, so each call adds another pair. It must run once.
void CreativeDefaultDebugs::Init() {
    engine::GameObject* camera = engine::GameObject::Create("Orvo Creative Camera");
    engine::DontDestroyOnLoad(*camera);
    camera->AddComponent<CreativeCamera>();
    engine::GameObject* picker = engine::GameObject::Create("Orvo Creative Object Picker");
    engine::DontDestroyOnLoad(*picker);
    picker->AddComponent<CreativeObjectPicker>();
}

void CreativeDefaultDebugs::Reflect(engine::TypeBuilder<CreativeDefaultDebugs>& t) {
    t.StaticProperty("TimeStop", &CreativeDefaultDebugs::TimeStop,
                     &CreativeDefaultDebugs::SetTimeStop)
        .Mark<DebuggableFieldAttribute>("General");
    t.StaticMethod("ResetAllSavedData", &CreativeDefaultDebugs::ResetAllSavedData)
        .Mark<DebuggableActionAttribute>("General");
    t.StaticMethod("ReloadFirstScene", &CreativeDefaultDebugs::ReloadFirstScene)
        .Mark<DebuggableActionAttribute>("General");
}

}  // namespace OrvoGames::OrvoConsole::Creatives
