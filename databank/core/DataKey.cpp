#include "databank/core/DataKey.h"

#include "engine/reflect/Object.h"

namespace OrvoGames::Internal::DataBank {

DataKey DataKey::Of(const engine::Object& object) {
    DataKey key(object.name());
    key.objectId_ = object.GetInstanceID();
    return key;
}

std::string DataKey::Describe() const {
    if (isObject()) return "the object \"" + text_ + "\" (#" + std::to_string(objectId_) + ")";
    return "\"" + text_ + "\"";
}

std::size_t DataKey::Hash() const {
    if (objectId_ != 0) {
        // Spread the id so that object keys do not cluster with each other or with text hashes.
        std::size_t h = static_cast<std::size_t>(static_cast<unsigned>(objectId_));
        return (h * 0x9E3779B97F4A7C15ull) ^ 0x5bd1e995u;
    }
    return std::hash<std::string>{}(text_);
}

}  // namespace OrvoGames::Internal::DataBank
