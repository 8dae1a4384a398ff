#pragma once
// Data assets: a named value of the data bank, made as a content file.
//
//   ScriptableData<>   (ScriptableData<void>) — the untyped base: RawValue as a generic object and
//                      raw-change subscriptions, for code that does not know the value type.
//   ScriptableData<T>  — Value (read and write), OnValueChange subscriptions, TryGetValue, and the
//                      designer's start value m_editorValue. Leaves: IntScriptableData and friends.
//
// Content file (content/resources/data/CoinsAmount.asset.json):
//     {"type": "OrvoGames::Internal::DataBank::IntScriptableData", "fields": {"m_editorValue": 0}}
//
// Everything goes through the static tables under Key() (see ReferenceBase):
//     coins->Value()                 DataProvider<int>::GetValue(Key())      (std::out_of_range if
//     none) coins->SetValue(5)             DataProvider<int>::SetValue(Key(), 5)   (notifies on
//     change) coins->AddOnValueChange(h)     DataProvider<int>::RegisterOnValueChange(Key(), h)
//     coins->AddOnRawValueChange(h)  DataProvider<BoxedValue>::RegisterOnValueChange(Key(), h)
//
// Enable (right after the engine loads the asset): the designer's value is written under Key() — a
// write like any other, notifying on change — and then the asset's mirror is registered on its
// typed key: every later typed change is written, boxed, under the same key of the generic-object
// table, which is what raw-change subscribers receive. The generic entry therefore first exists
// after the first change that follows the enable.
//
// Disable (the engine unloads the asset): the mirror is unregistered; the values stay in the bank.

#include <string_view>

#include "databank/assets/ReferenceBase.h"
#include "databank/core/BoxedValue.h"
#include "databank/core/DataProvider.h"
#include "databank/core/GenericTypeName.h"
#include "databank/core/Handler.h"

namespace OrvoGames::Internal::DataBank {

template <class T = void>
class ScriptableData;

template <>
class ScriptableData<void> : public ReferenceBase {
public:
    using Self = ScriptableData<void>;
    using Base = ReferenceBase;
    static constexpr const char* kTypeName = "ScriptableData";
    const engine::TypeInfo& GetType() const override { return engine::TypeOf<Self>(); }

    /// Editor conveniences; serialised, without effect in the game.
    bool SaveRuntimeEditorChanges = false;
    bool AllowChangesInDrawer = false;

    /// The current value as a generic object; throws std::out_of_range when Key() holds no value.
    virtual BoxedValue RawValue() const = 0;

    /// Handlers told each change of the value, boxed (through the generic-object table).
    void AddOnRawValueChange(const Handler<BoxedValue>& handler) const;
    void RemoveOnRawValueChange(const Handler<BoxedValue>& handler) const;

    static void Reflect(engine::TypeBuilder<Self>& t);

protected:
    ScriptableData() = default;
};

struct ScriptableDataName {
    static constexpr std::string_view kText = "ScriptableData";
};

template <class T>
class ScriptableData : public ScriptableData<void> {
public:
    using Self = ScriptableData<T>;
    using Base = ScriptableData<void>;
    static constexpr const char* kTypeName = GenericTypeName<ScriptableDataName, T>::value;
    const engine::TypeInfo& GetType() const override { return engine::TypeOf<Self>(); }

    /// The current value; throws std::out_of_range when Key() holds none.
    T Value() const { return DataProvider<T>::GetValue(Key()); }
    /// Writes the value (notifying on change).
    void SetValue(const T& value) const { DataProvider<T>::SetValue(Key(), value); }
    bool TryGetValue(T& value) const { return DataProvider<T>::TryGetValue(Key(), value); }

    void AddOnValueChange(const Handler<T>& handler) const {
        DataProvider<T>::RegisterOnValueChange(Key(), handler);
    }
    void RemoveOnValueChange(const Handler<T>& handler) const {
        DataProvider<T>::UnregisterOnValueChange(Key(), handler);
    }

    BoxedValue RawValue() const override { return BoxedValue::Of(Value()); }

    /// The designer's start value (serialised as m_editorValue).
    const T& editorValue() const { return m_editorValue; }
    void SetEditorValue(const T& value) { m_editorValue = value; }

    static void Reflect(engine::TypeBuilder<Self>& t) {
        t.PrivateField("m_editorValue", &Self::m_editorValue);
        t.Property("Value", &Self::Value, &Self::SetValue);
    }

protected:
    ScriptableData() = default;

    void OnEnable() override {
        DataProvider<T>::SetValue(Key(), m_editorValue);
        // Remember the key: unregistering must find the same entry even if the key has changed.
        mirrorKey_ = Key();
        DataProvider<T>::RegisterOnValueChange(mirrorKey_, Handler<T>(this, &Self::Mirror));
        mirrored_ = true;
    }

    void OnDisable() override {
        if (!mirrored_) return;
        DataProvider<T>::UnregisterOnValueChange(mirrorKey_, Handler<T>(this, &Self::Mirror));
        mirrored_ = false;
    }

private:
    void Mirror(const T& value) {
        DataProvider<BoxedValue>::SetValue(mirrorKey_, BoxedValue::Of(value));
    }

    T m_editorValue{};
    DataKey mirrorKey_;
    bool mirrored_ = false;
};

}  // namespace OrvoGames::Internal::DataBank
