#pragma once
// SystemInfo: the system information page — facts about the device and its graphics, written once
// when the page is created, as 13 text lines under `contentRoot` (a vertical list):
//   Device:   "Model : ", "Name : ", "Type : ", "ID : "
//   Graphics: "Name : ", "Type : ", "Vendor : ", "Version : ", "Memory : " (megabytes),
//             "Multithreaded : " (True/False), "Shader Level : "
// each label followed by its value (a fact the platform does not report leaves the label alone).

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/reflect/Ref.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace OrvoGames::OrvoConsole {

struct DeviceFacts;

class SystemInfo : public engine::Behaviour {
    ENGINE_TYPE(SystemInfo, engine::Behaviour)
public:
    engine::Ref<engine::RectTransform> contentRoot;
    engine::Ref<engine::Text> headerPrefab;
    engine::Ref<engine::Text> contentPrefab;

    void RefreshData();
    /// Writes the lines of `facts` (RefreshData reads them from the platform).
    void Write(const DeviceFacts& facts);
    void AddHeader(const std::string& headerName);
    void AddItem(const std::string& content);

    static void Reflect(engine::TypeBuilder<SystemInfo>& t);

protected:
    void Awake() override;
};

}  // namespace OrvoGames::OrvoConsole
