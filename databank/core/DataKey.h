#pragma once
// DataKey: what the data bank's tables are keyed by. A key is either a text, compared by content
// (so the facade's "CoinsAmount" and an asset named CoinsAmount meet in one entry), or the identity
// of an object (an asset used as its own key), compared by that object alone.
//
//     DataKey byName = "CoinsAmount";          // implicit from any text
//     DataKey byAsset = DataKey::Of(asset);    // only this asset reaches the entry
//
// Object keys hold the object's process-unique instance id, never a pointer: ids are never reused,
// so a key outliving its object can neither dangle nor come to mean a newer object. The object's
// name is kept beside the id for messages only; it takes no part in comparison.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace engine {
class Object;
}

namespace OrvoGames::Internal::DataBank {

class DataKey {
public:
    DataKey() = default;
    DataKey(std::string text) : text_(std::move(text)) {}
    DataKey(std::string_view text) : text_(text) {}
    DataKey(const char* text) : text_(text) {}

    /// The key that is `object` itself (by identity, not by name).
    static DataKey Of(const engine::Object& object);

    bool isObject() const { return objectId_ != 0; }
    /// The text of a text key; the object's name (at the time the key was made) for an object key.
    const std::string& text() const { return text_; }
    /// The object's instance id for an object key; 0 for a text key.
    int objectId() const { return objectId_; }

    /// For messages: "\"CoinsAmount\"" or "the object \"CoinsAmount\" (#12)".
    std::string Describe() const;

    friend bool operator==(const DataKey& a, const DataKey& b) {
        if (a.objectId_ != b.objectId_) return false;
        return a.objectId_ != 0 || a.text_ == b.text_;
    }

    std::size_t Hash() const;

private:
    std::string text_;
    int objectId_ = 0;
};

struct DataKeyHash {
    std::size_t operator()(const DataKey& key) const { return key.Hash(); }
};

}  // namespace OrvoGames::Internal::DataBank

template <>
struct std::hash<OrvoGames::Internal::DataBank::DataKey> {
    std::size_t operator()(const OrvoGames::Internal::DataBank::DataKey& key) const {
        return key.Hash();
    }
};
