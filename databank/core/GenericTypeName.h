#pragma once
// GenericTypeName<Prefix, T>: the reflected short name of a class template instance, built at
// compile time from the template's name and its argument's reflected name: "ScriptableData<int>",
// "IntScriptableDataListener"'s base "ScriptableDataListener<int>". Each instance of a generic
// asset or listener thus has a distinct name in the type registry, as tools expect.
//
//     struct ScriptableDataPrefix { static constexpr std::string_view kText = "ScriptableData"; };
//     static constexpr const char* kTypeName = GenericTypeName<ScriptableDataPrefix, T>::value;
//
// T is a value type with a ValueCodec ("int", "Vector3") or a type declared with ENGINE_TYPE or
// ENGINE_STRUCT (its kTypeName).

#include <array>
#include <cstddef>
#include <string_view>

#include "engine/reflect/TypeOf.h"

namespace OrvoGames::Internal::DataBank {

template <class Prefix, class T>
struct GenericTypeName {
    static constexpr std::string_view Argument() {
        if constexpr (engine::detail::HasCodec<T>)
            return engine::ValueCodec<T>::kName;
        else
            return T::kTypeName;
    }
    static constexpr std::size_t kLength = Prefix::kText.size() + Argument().size() + 2;
    static constexpr std::array<char, kLength + 1> Build() {
        std::array<char, kLength + 1> out{};
        std::size_t n = 0;
        for (char c : Prefix::kText) out[n++] = c;
        out[n++] = '<';
        for (char c : Argument()) out[n++] = c;
        out[n++] = '>';
        out[n] = '\0';
        return out;
    }
    static constexpr std::array<char, kLength + 1> kStorage = Build();
    static constexpr const char* value = kStorage.data();
};

}  // namespace OrvoGames::Internal::DataBank
