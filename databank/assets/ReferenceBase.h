#pragma once
// ReferenceBase: the root of the data bank's assets (data assets and event assets). An asset's name
// — its file name without ".asset.json" — is its key in the bank, unless the designer clears
// UseNameAsKey: then the asset itself is the key, and the entry is reachable only through the
// asset.

#include <string>

#include "databank/core/DataKey.h"
#include "engine/core/Asset.h"

namespace OrvoGames::Internal::DataBank {

class ReferenceBase : public engine::Asset {
    ENGINE_TYPE(ReferenceBase, engine::Asset)
public:
    /// Serialised; true unless the designer clears it.
    bool UseNameAsKey = true;

    /// The asset's name as a text key when UseNameAsKey is set, else the asset itself.
    const DataKey& Key() const;
    /// Always the asset's name.
    const std::string& KeyName() const { return name(); }

    static void Reflect(engine::TypeBuilder<ReferenceBase>& t);

protected:
    /// The asset's name as a text key.
    const DataKey& NameKey() const;

private:
    // Keys are asked for on every read and write; keeping them spares building a text each time.
    mutable DataKey nameKey_;
    mutable DataKey objectKey_;
};

}  // namespace OrvoGames::Internal::DataBank
