#pragma once
// TextDataLink: shows a data asset's value as text — each value, formatted with `format`, is passed
// to the handler list onDataChanged (typically a UI text's setter).
//
//     {"type": "TextDataLink", "fields": {"format": "LEVEL {0}",
//         "data": {"asset": "resources/data/CurrentLevel.asset.json"},
//         "onDataChanged": [{"target": {"ref": "levelText"}, "method": "SetText"}]}}
//
// When enabled: subscribes to the asset's raw (generic-object) changes and at once emits `format`
// filled with the current RawValue; each later change emits `format` filled with the new value.
// Unsubscribes when disabled. The format uses fmt's syntax with the value as argument 0 (see
// BoxedValue); one that does not fit throws fmt::format_error, logged by the engine like any
// failing callback. Enabled without a data asset, it logs a warning naming its object and shows
// nothing.

#include <string>

#include "databank/assets/ScriptableData.h"
#include "databank/core/BoxedValue.h"
#include "databank/core/DataKey.h"
#include "engine/core/Component.h"
#include "engine/reflect/HandlerList.h"

namespace OrvoGames::Internal::DataBank {

class TextDataLink : public engine::Component {
    ENGINE_TYPE(TextDataLink, engine::Component)
public:
    std::string format = "{0}";
    engine::Ref<ScriptableData<>> data;
    /// Run with the formatted text (a std::string).
    engine::HandlerList onDataChanged;

    static void Reflect(engine::TypeBuilder<TextDataLink>& t);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Changed(const BoxedValue& value);
    void Emit(const BoxedValue& value);
    void Unsubscribe();

    DataKey subscribedKey_;
    bool subscribed_ = false;
};

}  // namespace OrvoGames::Internal::DataBank
