#include "databank/core/BoxedValue.h"

namespace OrvoGames::Internal::DataBank {

BoxedValue::BoxedValue(const BoxedValue& other) {
    if (!other.ops_) return;
    other.ops_->copy(storage_, other.storage_);
    ops_ = other.ops_;
}

BoxedValue::BoxedValue(BoxedValue&& other) noexcept {
    if (!other.ops_) return;
    other.ops_->move(storage_, other.storage_);
    ops_ = other.ops_;
    other.ops_ = nullptr;
}

BoxedValue& BoxedValue::operator=(const BoxedValue& other) {
    if (this == &other) return *this;
    if (ops_ && other.ops_ && ops_->type() == other.ops_->type()) {
        // Same type: assign the value in place, which is what keeps a changing write free of
        // allocations (and lets a string reuse its buffer).
        ops_->assign(storage_, other.storage_);
        return *this;
    }
    Reset();
    if (other.ops_) {
        other.ops_->copy(storage_, other.storage_);
        ops_ = other.ops_;
    }
    return *this;
}

BoxedValue& BoxedValue::operator=(BoxedValue&& other) noexcept {
    if (this == &other) return *this;
    Reset();
    if (other.ops_) {
        other.ops_->move(storage_, other.storage_);
        ops_ = other.ops_;
        other.ops_ = nullptr;
    }
    return *this;
}

BoxedValue::~BoxedValue() {
    Reset();
}

void BoxedValue::Reset() {
    if (!ops_) return;
    ops_->destroy(storage_);
    ops_ = nullptr;
}

std::string BoxedValue::ToString() const {
    return ops_ ? ops_->text(storage_) : std::string();
}

std::string BoxedValue::Format(std::string_view format) const {
    if (!ops_) return fmt::format(fmt::runtime(format), "");
    return ops_->format(format, storage_);
}

bool operator==(const BoxedValue& a, const BoxedValue& b) {
    if (a.ops_ != b.ops_) {
        // The same type may have two Ops instances across translation units only in theory (they
        // are inline variables); compare the held types to be certain.
        if (!a.ops_ || !b.ops_ || a.ops_->type() != b.ops_->type()) return false;
    }
    if (!a.ops_) return true;
    return a.ops_->equal(a.storage_, b.storage_);
}

}  // namespace OrvoGames::Internal::DataBank
