#pragma once
// Snapshot: the scene hierarchy as JSON, for automated play-testing (`--snapshot FILE`):
//     {"frame": N, "time": T, "objects": [{"path", "name", "active", "activeInHierarchy", "tag",
//      "layer", "position", "rotation" (Euler degrees, world), "localScale",
//      "components": [{"type", "enabled", "fields": {...}}]}, ...]}
// Objects are listed parents before children, scene by scene (the active scene first). References
// in fields are written as {"object": path} or {"object": path, "component": type} or {"asset":
// path}.

#include <filesystem>
#include <nlohmann/json.hpp>

namespace engine {

class Engine;

class Snapshot {
public:
    static nlohmann::json Take(Engine& engine);
    /// Throws std::runtime_error when the file cannot be written.
    static void Write(Engine& engine, const std::filesystem::path& file);
};

}  // namespace engine
