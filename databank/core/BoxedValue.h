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
// Storage: values of up to kInlineSize bytes (every value the game writes per frame: numbers,
// vectors, rotations, the joystick's record) live inside the box, so boxing one and storing it
// over a box of the same type allocate nothing — a data asset's mirror into the generic table
// runs on every change. Larger values are kept on the heap. Assigning a box over one holding the
// same type assigns the value in place (a string reuses its buffer).
//
// Text forms: numbers as fmt writes them (shortest exact form for floats), bools "true"/"false",
// texts as they are, the engine's math types as engine::ToString writes them
// ("(1.00, 2.00, 3.00)"), other types by their reflected type name. An empty box writes "".
//
// Formatting uses fmt's syntax with the value as argument 0 ("{0}", "{}", "{0:.1f}"); a format that
// does not fit the value throws fmt::format_error.

#include <any>
#include <cstddef>
#include <new>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

#include <fmt/format.h>

#include "databank/core/ValueEquality.h"
#include "engine/math/MathFormat.h"
#include "engine/reflect/TypeOf.h"

namespace OrvoGames::Internal::DataBank {

class BoxedValue {
public:
    /// Values up to this size (and of ordinary alignment) are held without an allocation.
    static constexpr std::size_t kInlineSize = 48;

    /// The empty box (no value).
    BoxedValue() = default;
    BoxedValue(const BoxedValue& other);
    BoxedValue(BoxedValue&& other) noexcept;
    BoxedValue& operator=(const BoxedValue& other);
    BoxedValue& operator=(BoxedValue&& other) noexcept;
    ~BoxedValue();

    template <class T>
    static BoxedValue Of(const T& value) {
        BoxedValue box;
        Storage<T>::Construct(box.storage_, value);
        box.ops_ = &OpsFor<T>::kOps;
        return box;
    }

    bool hasValue() const { return ops_ != nullptr; }
    /// The held type (typeid(void) when empty).
    const std::type_info& type() const { return ops_ ? ops_->type() : typeid(void); }
    /// True when the value is held inside the box (no allocation).
    bool isInline() const { return ops_ && ops_->isInline; }

    template <class T>
    bool Is() const {
        return type() == typeid(T);
    }
    /// The value when it is a T, else null.
    template <class T>
    const T* As() const {
        return Is<T>() ? &Storage<T>::Get(storage_) : nullptr;
    }
    /// The value; throws std::bad_any_cast when it is not a T.
    template <class T>
    const T& Get() const {
        if (!Is<T>()) throw std::bad_any_cast();
        return Storage<T>::Get(storage_);
    }

    std::string ToString() const;
    /// `format` filled with the value; throws fmt::format_error when they do not fit.
    std::string Format(std::string_view format) const;

    friend bool operator==(const BoxedValue& a, const BoxedValue& b);

private:
    using Buffer = unsigned char[kInlineSize];

    // Where a T lives: in the buffer when it fits and moves without throwing, else on the heap
    // with the buffer holding the pointer.
    template <class T>
    struct Storage {
        static constexpr bool kInline = sizeof(T) <= kInlineSize &&
                                        alignof(T) <= alignof(std::max_align_t) &&
                                        std::is_nothrow_move_constructible_v<T>;
        static void Construct(void* buffer, const T& value) {
            if constexpr (kInline)
                new (buffer) T(value);
            else
                new (buffer) T*(new T(value));
        }
        static const T& Get(const void* buffer) {
            if constexpr (kInline)
                return *std::launder(static_cast<const T*>(buffer));
            else
                return **std::launder(static_cast<T* const*>(buffer));
        }
        static T& Get(void* buffer) {
            return const_cast<T&>(Get(static_cast<const void*>(buffer)));
        }
        static void Destroy(void* buffer) {
            if constexpr (kInline)
                Get(buffer).~T();
            else
                delete &Get(buffer);
        }
        static void Move(void* to, void* from) noexcept {
            if constexpr (kInline) {
                new (to) T(std::move(Get(from)));
                Get(from).~T();
            } else {
                new (to) T*(*std::launder(static_cast<T**>(from)));  // the pointer changes hands
            }
        }
    };

    struct Ops {
        bool isInline;
        const std::type_info& (*type)();
        void (*copy)(void* to, const void* from);
        void (*assign)(void* to, const void* from);
        void (*move)(void* to, void* from) noexcept;
        void (*destroy)(void* buffer);
        bool (*equal)(const void* a, const void* b);
        std::string (*text)(const void* v);
        std::string (*format)(std::string_view format, const void* v);
    };

    template <class T>
    struct OpsFor {
        using S = Storage<T>;
        static const std::type_info& Type() { return typeid(T); }
        static void Copy(void* to, const void* from) { S::Construct(to, S::Get(from)); }
        static void Assign(void* to, const void* from) { S::Get(to) = S::Get(from); }
        static bool Equal(const void* a, const void* b) {
            return ValueEquality<T>::Equal(S::Get(a), S::Get(b));
        }
        static std::string Text(const void* v) {
            const T& value = S::Get(v);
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
        static std::string Formatted(std::string_view format, const void* v) {
            const T& value = S::Get(v);
            if constexpr (fmt::is_formattable<T>::value && !requires { engine::ToString(value); }) {
                return fmt::format(fmt::runtime(format), value);
            } else {
                return fmt::format(fmt::runtime(format), Text(v));
            }
        }
        static constexpr Ops kOps{S::kInline,  &Type,  &Copy, &Assign,   &S::Move,
                                  &S::Destroy, &Equal, &Text, &Formatted};
    };

    void Reset();

    alignas(std::max_align_t) Buffer storage_;
    const Ops* ops_ = nullptr;
};

}  // namespace OrvoGames::Internal::DataBank
