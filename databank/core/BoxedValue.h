#pragma once
// BoxedValue: a value of any type as one generic object — what the data bank's generic-object table
// (DataProvider<BoxedValue>) holds and what raw-value subscribers (TextDataLink) receive. It keeps
// what the generic table needs of its content: equality (same type and ValueEquality of it), a text
// form and formatting into a text.
//
//     BoxedValue v = BoxedValue::Of(42);
//     v.Get<int>();                        // 42; a wrong type throws std::bad_any_cast
//     v.ToString();                        // "42"
//     v.Format("Coins: {0}");              // "Coins: 42"
//
// Text forms: numbers as fmt writes them (shortest exact form for floats), bools "true"/"false",
// texts as they are, the engine's math types as engine::ToString writes them
// ("(1.00, 2.00, 3.00)"), other types by their reflected type name. An empty box writes "".
//
// Formatting uses fmt's syntax with the value as argument 0 ("{0}", "{}", "{0:.1f}"); a format that
// does not fit the value throws fmt::format_error.

#include <any>
#include <string>
#include <string_view>
#include <typeinfo>

#include <fmt/format.h>

#include "databank/core/ValueEquality.h"
#include "engine/math/MathFormat.h"
#include "engine/reflect/TypeOf.h"

namespace OrvoGames::Internal::DataBank {

class BoxedValue {
public:
    /// The empty box (no value).
    BoxedValue() = default;

    template <class T>
    static BoxedValue Of(const T& value) {
        BoxedValue box;
        box.value_ = value;
        box.ops_ = &OpsFor<T>::kOps;
        return box;
    }

    bool hasValue() const { return ops_ != nullptr; }
    /// The held type (typeid(void) when empty).
    const std::type_info& type() const { return value_.type(); }

    template <class T>
    bool Is() const {
        return value_.type() == typeid(T);
    }
    /// The value when it is a T, else null.
    template <class T>
    const T* As() const {
        return std::any_cast<T>(&value_);
    }
    /// The value; throws std::bad_any_cast when it is not a T.
    template <class T>
    const T& Get() const {
        return std::any_cast<const T&>(value_);
    }
    const std::any& any() const { return value_; }

    std::string ToString() const;
    /// `format` filled with the value; throws fmt::format_error when they do not fit.
    std::string Format(std::string_view format) const;

    friend bool operator==(const BoxedValue& a, const BoxedValue& b);

private:
    struct Ops {
        bool (*equal)(const std::any& a, const std::any& b);
        std::string (*text)(const std::any& v);
        std::string (*format)(std::string_view format, const std::any& v);
    };

    template <class T>
    struct OpsFor {
        static bool Equal(const std::any& a, const std::any& b) {
            return ValueEquality<T>::Equal(std::any_cast<const T&>(a), std::any_cast<const T&>(b));
        }
        static std::string Text(const std::any& v) {
            const T& value = std::any_cast<const T&>(v);
            if constexpr (std::is_same_v<T, std::string>) {
                return value;
            } else if constexpr (requires { engine::ToString(value); }) {
                return engine::ToString(value);
            } else if constexpr (fmt::is_formattable<T>::value) {
                return fmt::format("{}", value);
            } else {
                const engine::TypeInfo* type = engine::TypeOfOrNull<T>();
                return type ? type->fullName() : std::string(typeid(T).name());
            }
        }
        static std::string Formatted(std::string_view format, const std::any& v) {
            const T& value = std::any_cast<const T&>(v);
            if constexpr (fmt::is_formattable<T>::value && !requires { engine::ToString(value); }) {
                return fmt::format(fmt::runtime(format), value);
            } else {
                return fmt::format(fmt::runtime(format), Text(v));
            }
        }
        static constexpr Ops kOps{&Equal, &Text, &Formatted};
    };

    std::any value_;
    const Ops* ops_ = nullptr;
};

}  // namespace OrvoGames::Internal::DataBank
