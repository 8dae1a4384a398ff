/*
 * Fills the page by reading the device facts in Awake and passing them to Write, which appends one
 * text copy per line. The root and both prefabs must be set before Awake runs, since the lines are
 * made from them.
 */
#include "console/SystemInfo.h"

#include "console/DeviceFacts.h"
#include "engine/core/ObjectLifetime.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace OrvoGames::OrvoConsole {

void SystemInfo::Awake() {
    RefreshData();
}

// Lines are appended, not replaced: a second call adds another 13 below the first.
void SystemInfo::RefreshData() {
    Write(DeviceFacts::Read());
}

void SystemInfo::Write(const DeviceFacts& f) {
    AddHeader("Device");
    AddItem("Model : " + f.model);
    AddItem("Name : " + f.name);
    AddItem("Type : " + f.type);
    AddItem("ID : " + f.id);
    AddHeader("Graphics");
    AddItem("Name : " + f.gpuName);
    AddItem("Type : " + f.api);
    AddItem("Vendor : " + f.vendor);
    AddItem("Version : " + f.version);
    AddItem("Memory : " + std::to_string(f.memoryMegabytes));
    // Spelled out, because std::to_string would turn the flag into 1 or 0.
    AddItem(std::string("Multithreaded : ") + (f.multithreaded ? "True" : "False"));
    AddItem("Shader Level : " + std::to_string(f.shaderLevel));
}

void SystemInfo::AddHeader(const std::string& headerName) {
    // The text is set on the returned copy, so the prefab keeps its own.
    engine::Instantiate(*headerPrefab, contentRoot->transform())->SetText(headerName);
}

void SystemInfo::AddItem(const std::string& content) {
    engine::Instantiate(*contentPrefab, contentRoot->transform())->SetText(content);
}

void SystemInfo::Reflect(engine::TypeBuilder<SystemInfo>& t) {
    t.Field("contentRoot", &SystemInfo::contentRoot);
    t.Field("headerPrefab", &SystemInfo::headerPrefab);
    t.Field("contentPrefab", &SystemInfo::contentPrefab);
}

}  // namespace OrvoGames::OrvoConsole
