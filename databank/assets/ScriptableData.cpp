/*
 * Routes raw-change subscriptions to the generic-object table, which a typed asset's Mirror writes
 * to.
 */
#include "databank/assets/ScriptableData.h"

namespace OrvoGames::Internal::DataBank {

void ScriptableData<void>::AddOnRawValueChange(const Handler<BoxedValue>& handler) const {
    DataProvider<BoxedValue>::RegisterOnValueChange(Key(), handler);
}

// Key() is worked out anew, so a rename since the handler was added makes a name-keyed removal
// miss it.
void ScriptableData<void>::RemoveOnRawValueChange(const Handler<BoxedValue>& handler) const {
    DataProvider<BoxedValue>::UnregisterOnValueChange(Key(), handler);
}

void ScriptableData<void>::Reflect(engine::TypeBuilder<Self>& t) {
    t.Field("SaveRuntimeEditorChanges", &Self::SaveRuntimeEditorChanges);
    t.Field("AllowChangesInDrawer", &Self::AllowChangesInDrawer);
}

}  // namespace OrvoGames::Internal::DataBank
