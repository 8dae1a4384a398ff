#pragma once
// AssetDatabase: loads assets from the content folder by content-relative path, once, and keeps
// them for the engine's lifetime. Which loader reads a file is decided by the end of its name; the
// core provides ".asset.json" (reflected assets) and ".prefab.json", upper layers add theirs
// (models, sounds, textures) with RegisterLoader.
//
// Paths use '/' and stay inside the content folder: absolute paths, ".." and symbolic links that
// lead out of it are refused (see ContentPath).

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Asset.h"

namespace engine {

class SerializeContext;

class AssetDatabase {
public:
    /// Reads `file` (the full path) into a new asset; throws ContentError naming `assetPath`.
    using Loader = std::function<std::unique_ptr<Asset>(const std::filesystem::path& file,
                                                        const std::string& assetPath)>;

    /// Adds a loader for files whose name ends with `suffix` (".gltf"); process-wide. A later
    /// loader for the same suffix replaces the earlier one.
    static void RegisterLoader(std::string suffix, Loader loader);
    /// Every registered suffix, longest first.
    static std::vector<std::string> Suffixes();

    explicit AssetDatabase(std::filesystem::path contentDir);
    ~AssetDatabase();

    const std::filesystem::path& contentDir() const { return contentDir_; }

    /// The asset at `assetPath`, loading and enabling it on first use. Throws ContentError when the
    /// path is outside the content folder, the file is missing, no loader reads it, or it is
    /// broken.
    Asset* Load(std::string_view assetPath);
    /// The same for a path read from content at `referrer`'s current place: a path that is
    /// refused, missing or of no known kind is reported at that file and JSON path ("at
    /// /objects/0/prefab: \"prefabs/X.prefab.json\": the asset file is missing"), while a
    /// problem inside the referenced file still names that file.
    Asset* Load(std::string_view assetPath, const SerializeContext& referrer);
    template <class T>
    T* Load(std::string_view assetPath);
    template <class T>
    T* Load(std::string_view assetPath, const SerializeContext& referrer);
    /// The cached asset, or null when it was never loaded.
    Asset* Find(std::string_view assetPath) const;
    /// True when the file exists (nothing is loaded).
    bool Exists(std::string_view assetPath) const;
    /// Content-relative paths of every loadable file below `folder` (recursively), sorted.
    std::vector<std::string> List(std::string_view folder) const;

    /// Hands an asset made in code to the database under a path of its choosing (enabled now).
    Asset* Add(std::string assetPath, std::unique_ptr<Asset> asset);
    /// Disables and frees every asset (engine shutdown).
    void UnloadAll();

private:
    static std::string Normalise(std::string_view path);
    static std::string NormalOrEmpty(std::string_view path);

    std::filesystem::path contentDir_;
    std::map<std::string, std::unique_ptr<Asset>, std::less<>> cache_;
    std::vector<std::string> loading_;
    std::vector<Asset*> loadOrder_;
};

}  // namespace engine

#include "engine/reflect/ContentError.h"
#include "engine/reflect/SerializeContext.h"

namespace engine {

template <class T>
T* AssetDatabase::Load(std::string_view assetPath) {
    Asset* a = Load(assetPath);
    auto* typed = dynamic_cast<T*>(a);
    if (!typed)
        throw ContentError(std::string(assetPath), "",
                           "is a " + a->GetType().name() + ", expected a " + TypeOf<T>().name());
    return typed;
}

template <class T>
T* AssetDatabase::Load(std::string_view assetPath, const SerializeContext& referrer) {
    Asset* a = Load(assetPath, referrer);
    auto* typed = dynamic_cast<T*>(a);
    if (!typed)
        throw ContentError(referrer.file(), referrer.jsonPath(),
                           "\"" + ContentError::Excerpt(assetPath) + "\" is a " +
                               a->GetType().name() + ", expected a " + TypeOf<T>().name());
    return typed;
}

}  // namespace engine
