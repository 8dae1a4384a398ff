#include "databank/assets/ReferenceBase.h"

namespace OrvoGames::Internal::DataBank {

const DataKey& ReferenceBase::Key() const {
    if (UseNameAsKey) return NameKey();
    if (!objectKey_.isObject()) objectKey_ = DataKey::Of(*this);
    return objectKey_;
}

const DataKey& ReferenceBase::NameKey() const {
    // The name can change after construction (the loader names assets after their file).
    if (nameKey_.text() != name()) nameKey_ = DataKey(name());
    return nameKey_;
}

void ReferenceBase::Reflect(engine::TypeBuilder<ReferenceBase>& t) {
    t.Field("UseNameAsKey", &ReferenceBase::UseNameAsKey);
    t.Property("KeyName", &ReferenceBase::KeyName);
}

}  // namespace OrvoGames::Internal::DataBank
