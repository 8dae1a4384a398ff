/*
 * Maps paths without an ending, and folders, to files under kFolder and loads them through the
 * current engine's asset database.
 */
#include "engine/core/Resources.h"

#include "engine/core/Engine.h"

namespace engine {

Asset* Resources::LoadAsset(std::string_view path) {
    AssetDatabase& db = Engine::Current().assets();
    const std::string base = std::string(kFolder) + "/" + std::string(path);
    // The first suffix with an existing file wins, so the order of Suffixes() decides between
    // files that share a base name.
    for (const std::string& suffix : AssetDatabase::Suffixes()) {
        if (db.Exists(base + suffix)) return db.Load(base + suffix);
    }
    return nullptr;
}

std::vector<Asset*> Resources::LoadAllAssets(std::string_view folder) {
    AssetDatabase& db = Engine::Current().assets();
    std::string dir = std::string(kFolder);
    if (!folder.empty()) dir += "/" + std::string(folder);
    std::vector<Asset*> out;
    for (const std::string& p : db.List(dir)) out.push_back(db.Load(p));
    return out;
}

}  // namespace engine
