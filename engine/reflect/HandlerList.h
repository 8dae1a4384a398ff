#pragma once
// HandlerList: a list of bindings made in content files — each a target object, the name of one of
// its reflected methods and, optionally, a constant argument — plus listeners added by code.
// Invoking the list calls every binding and then every listener, in order.
//
// JSON form (a field of type HandlerList):
//     "OnInvoked": [
//         {"target": {"ref": "gameManager"}, "method": "OnLevelWin"},
//         {"target": {"ref": "cage"}, "method": "SetActive", "argument": true}
//     ]
//
// A binding without an argument passes the invocation's own arguments (a list "taking an int"
// passes the new value); a method taking none is called with none. Bindings are checked when read:
// the target must exist, the method must exist on the target's type and take at most one parameter,
// and a constant argument must fit that parameter. A binding whose target has since been destroyed
// is skipped. Whatever a called method throws passes through Invoke to its caller; later handlers
// then do not run.

#include <any>
#include <functional>
#include <nlohmann/json.hpp>
#include <span>
#include <string>
#include <vector>

#include "engine/reflect/Ref.h"
#include "engine/reflect/ValueCodec.h"

namespace engine {

struct MethodInfo;
class TypeInfo;

struct HandlerBinding {
    Ref<Object> target;
    std::string method;
    bool hasArgument = false;
    nlohmann::json argument;  // as written in the file
    std::any boxedArgument;   // converted to the method's parameter type when read
};

class HandlerList {
public:
    using Listener = std::function<void(std::span<const std::any> args)>;

    /// Calls every binding, then every listener, with `args`.
    void Invoke(std::span<const std::any> args = {}) const;
    /// Boxes each argument by its own type and invokes.
    template <class... A>
    void InvokeWith(const A&... args) const {
        const std::any boxed[] = {std::any(args)...};
        Invoke(std::span<const std::any>(boxed, sizeof...(A)));
    }

    /// Code-side listeners; the id removes one again. Not serialised.
    int AddListener(Listener listener);
    void RemoveListener(int id);
    void RemoveAllListeners() { listeners_.clear(); }

    const std::vector<HandlerBinding>& bindings() const { return bindings_; }
    /// Appends a binding after checking it as a content file's binding is checked; throws
    /// std::invalid_argument when the method is missing or the argument does not fit.
    void AddBinding(Object* target, std::string method,
                    std::optional<nlohmann::json> argument = {});

    size_t listenerCount() const { return listeners_.size(); }

private:
    friend struct ValueCodec<HandlerList>;
    std::vector<HandlerBinding> bindings_;
    std::vector<std::pair<int, Listener>> listeners_;
    int nextListenerId_ = 1;
};

template <>
struct ValueCodec<HandlerList> {
    static constexpr const char* kName = "HandlerList";
    static void Write(const HandlerList& v, nlohmann::json& out, SerializeContext& ctx);
    static void Read(HandlerList& v, const nlohmann::json& in, SerializeContext& ctx);
    /// The bindings, their targets mapped by `ctx`; the listeners of `to` stay (as Read keeps
    /// them). Refuses a binding whose target is gone or maps to an object of another type, which
    /// Read would check again and may refuse. Copying a constant argument may allocate.
    static bool Copy(const HandlerList& from, HandlerList& to, CopyContext& ctx);
};

}  // namespace engine
