/*
 * Listens to the asset's changes as BoxedValue, so one component serves data of different types.
 * The initial value and later changes both pass through Emit, which formats them for
 * onDataChanged.
 */
#include "databank/listeners/TextDataLink.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Log.h"

namespace OrvoGames::Internal::DataBank {

void TextDataLink::Reflect(engine::TypeBuilder<TextDataLink>& t) {
    t.Field("format", &TextDataLink::format);
    t.Field("data", &TextDataLink::data);
    t.Field("onDataChanged", &TextDataLink::onDataChanged);
}

void TextDataLink::OnEnable() {
    if (!data) {
        engine::Log::Warning("TextDataLink on \"{}\" has no data asset (data)",
                             gameObject()->path());
        return;
    }
    Unsubscribe();
    subscribedKey_ = data->Key();
    DataProvider<BoxedValue>::RegisterOnValueChange(
        subscribedKey_, Handler<BoxedValue>(this, &TextDataLink::Changed));
    subscribed_ = true;
    // Registration reports only later changes, so the current value is sent here: format "LEVEL
    // {0}" with 3 gives "LEVEL 3". It comes after subscribed_ is set, so if formatting throws,
    // OnDisable still removes the handler.
    Emit(data->RawValue());
}

void TextDataLink::OnDisable() {
    Unsubscribe();
}

void TextDataLink::Changed(const BoxedValue& value) {
    Emit(value);
}

void TextDataLink::Emit(const BoxedValue& value) {
    onDataChanged.InvokeWith(value.Format(format));
}

void TextDataLink::Unsubscribe() {
    if (!subscribed_) return;
    DataProvider<BoxedValue>::UnregisterOnValueChange(
        subscribedKey_, Handler<BoxedValue>(this, &TextDataLink::Changed));
    subscribed_ = false;
}

}  // namespace OrvoGames::Internal::DataBank
