#pragma once
// Resources: assets by type and folder under content/resources, for code that looks content up by
// name instead of holding a reference to it. Paths leave out the folder and the file's ending:
//     auto* level = engine::Resources::Load<IntScriptableData>("data/CurrentLevel");
//     auto all = engine::Resources::LoadAll<ScriptableData>("data");   // sorted by path, recursive

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Asset.h"

namespace engine {

class Resources {
public:
    /// The asset at content/resources/<path>.<any known ending> if it is a T, else null. A broken
    /// file throws ContentError.
    template <class T>
    static T* Load(std::string_view path) {
        return dynamic_cast<T*>(LoadAsset(path));
    }
    /// Every asset below content/resources/<folder> that is a T, in path order.
    template <class T>
    static std::vector<T*> LoadAll(std::string_view folder) {
        std::vector<T*> out;
        for (Asset* a : LoadAllAssets(folder))
            if (auto* t = dynamic_cast<T*>(a)) out.push_back(t);
        return out;
    }

    static Asset* LoadAsset(std::string_view path);
    static std::vector<Asset*> LoadAllAssets(std::string_view folder);

    static constexpr const char* kFolder = "resources";
};

}  // namespace engine
