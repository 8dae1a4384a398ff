#include "databank/core/BoxedValue.h"

namespace OrvoGames::Internal::DataBank {

std::string BoxedValue::ToString() const {
    return ops_ ? ops_->text(value_) : std::string();
}

std::string BoxedValue::Format(std::string_view format) const {
    if (!ops_) return fmt::format(fmt::runtime(format), "");
    return ops_->format(format, value_);
}

bool operator==(const BoxedValue& a, const BoxedValue& b) {
    if (a.ops_ != b.ops_) {
        // The same type may have two Ops instances across translation units only in theory (they
        // are inline variables); compare the held types to be certain.
        if (!a.ops_ || !b.ops_ || a.value_.type() != b.value_.type()) return false;
    }
    if (!a.ops_) return true;
    return a.ops_->equal(a.value_, b.value_);
}

}  // namespace OrvoGames::Internal::DataBank
