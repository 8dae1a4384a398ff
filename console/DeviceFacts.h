#pragma once
// DeviceFacts: what the system information page says about the device and its graphics, read from
// the platform (SDL, the system's DMI table, the host name) and from the GL driver of the current
// render device. A fact the platform does not report is empty (or 0); headless runs without a GL
// context report no graphics facts.
//
// The device identifier is a random one made on first use and kept in the user's data folder (next
// to the persistent store), so it is stable across runs and reveals nothing about the device. In a
// deterministic run (fixed clock) a new identifier comes from the run's seed instead, so that
// replays with a fresh data folder give the same snapshot byte for byte.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace OrvoGames::OrvoConsole {

struct DeviceFacts {
    std::string model;
    std::string name;
    /// "Handheld", "Console", "Desktop" or "Unknown".
    std::string type;
    std::string id;
    std::string gpuName;
    /// "OpenGLES3", or "Null" without a GL context.
    std::string api;
    std::string vendor;
    std::string version;
    int memoryMegabytes = 0;
    bool multithreaded = false;
    /// 35 for OpenGL ES 3.0, 45 for 3.1, 50 for 3.2; 0 without a GL context.
    int shaderLevel = 0;

    /// Reads every fact now.
    static DeviceFacts Read();
    /// The identifier kept in `folder` (made and stored when missing or unreadable: from `seed`
    /// when given, else from the system's entropy); empty when it can be neither read nor stored.
    static std::string DeviceIdentifier(const std::filesystem::path& folder,
                                        std::optional<std::uint32_t> seed = std::nullopt);
};

}  // namespace OrvoGames::OrvoConsole
