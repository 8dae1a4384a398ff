#pragma once
// EventLog: one JSON line per game event, for automated play-testing (`--events FILE`). Each line
// holds "frame", "time" and "type" plus the event's own fields:
//     {"frame": 12, "time": 0.2, "type": "kill", "victim": "Victim3"}
// Writing is a no-op when no file is open, so game code may record events unconditionally.

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string_view>

namespace engine {

class EventLog {
public:
    /// Opens (truncates) the file; throws std::runtime_error when it cannot be created.
    static void Open(const std::filesystem::path& file);
    static void Close();
    static bool isOpen();
    /// Appends one event line and flushes it, so a crash loses nothing already recorded.
    static void Write(std::string_view type,
                      const nlohmann::json& fields = nlohmann::json::object());
};

}  // namespace engine
