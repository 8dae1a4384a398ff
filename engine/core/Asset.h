#pragma once
// Asset: the base of everything loaded from a content file and shared by reference (data assets,
// event assets, prefabs, materials, meshes, clips...). An asset is loaded once per engine, cached
// by its content-relative path, named after its file (without extensions), and enabled right after
// loading.
//
// JSON assets (*.asset.json) are {"type": "TypeName", "fields": {...}}; their fields may refer to
// other assets with {"asset": "path"}.

#include <string>

#include "engine/reflect/TypeOf.h"

namespace engine {

class Asset : public Object {
    ENGINE_TYPE(Asset, Object)
public:
    Asset() = default;
    ~Asset() override = default;

    /// The content-relative path it was loaded from ("resources/data/CoinsAmount.asset.json");
    /// empty for assets made in code.
    const std::string& assetPath() const { return assetPath_; }

protected:
    /// Right after loading (or when an asset made in code is handed to the database).
    virtual void OnEnable() {}
    /// When the engine shuts down or unloads the asset.
    virtual void OnDisable() {}

private:
    friend class AssetDatabase;
    std::string assetPath_;
    bool enabled_ = false;
};

}  // namespace engine
