/*
 * Answers questions about the owning GameObject, with a fallback for a component that has none,
 * and passes changes of the enabled flag on to Lifecycle.
 */
#include "engine/core/Component.h"

#include "engine/core/Lifecycle.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {
// Returned by reference when there is no owner, so it must outlive the call.
const std::string kNoName;
}

Component::~Component() = default;

Transform* Component::transform() const {
    return gameObject_ ? gameObject_->transform() : nullptr;
}

const std::string& Component::objectName() const {
    return gameObject_ ? gameObject_->name() : kNoName;
}

const std::string& Component::tag() const {
    return gameObject_ ? gameObject_->tag() : kNoName;
}

bool Component::CompareTag(std::string_view tag) const {
    return gameObject_ && gameObject_->CompareTag(tag);
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (gameObject_ && gameObject_->transform()) gameObject_->transform()->MarkSubtreeChanged();
    // Templates get no lifecycle calls, so the change is not passed on for them.
    if (gameObject_ && !gameObject_->isTemplate()) Lifecycle::Refresh(*this);
}

void Component::Reflect(TypeBuilder<Component>& t) {
    t.Property("enabled", &Component::enabled, &Component::SetEnabled);
    t.Property("isActiveAndEnabled", &Component::isActiveAndEnabled);
}

}  // namespace engine
