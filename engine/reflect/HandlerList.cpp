/*
 * Runs, edits and serialises lists of calls that are looked up by method name on reflected
 * objects. A binding enters from JSON through Read or from code through AddBinding; both pass it
 * through Check, which also fills the boxed argument that Invoke later hands over. Copy skips that
 * check and so accepts only targets whose mapped object has the same type. Invoke looks each
 * method up again when it runs, bindings first and then code listeners, while Read, Write and Copy
 * touch only the bindings.
 */
#include "engine/reflect/HandlerList.h"

#include <optional>
#include <stdexcept>

#include "engine/reflect/CopyContext.h"
#include "engine/reflect/SerializeContext.h"
#include "engine/reflect/TypeOf.h"

namespace engine {

namespace {

// Checks a binding against its target's type and converts a constant argument. Returns a problem
// description, empty when the binding is sound.
std::string Check(HandlerBinding& b, SerializeContext& ctx) {
    Object* target = b.target.get();
    if (!target) return "a handler needs a target";
    const TypeInfo& type = target->GetType();
    const MethodInfo* m = type.FindMethod(b.method);
    if (!m) return "no method \"" + b.method + "\" on " + type.fullName();
    if (m->parameters.size() > 1) return "method \"" + b.method + "\" takes more than one argument";
    if (b.hasArgument) {
        if (m->parameters.empty()) return "method \"" + b.method + "\" takes no argument";
        // A null parameter type means the type is not reflected, so there is nothing to convert
        // the JSON with.
        if (!m->parameters[0])
            return "method \"" + b.method + "\" takes an argument of a type content cannot give";
        // A conversion failure is thrown from inside this scope and so names the "argument" key;
        // the problems returned as text get their location from the caller.
        SerializeContext::Scope s(ctx, "argument");
        b.boxedArgument = m->parameters[0]->ReadBoxed(b.argument, ctx);
    }
    return {};
}

}  // namespace

void HandlerList::Invoke(std::span<const std::any> args) const {
    for (const HandlerBinding& b : bindings_) {
        Object* target = b.target.get();
        if (!target) continue;
        const TypeInfo* owner = nullptr;
        const MethodInfo* m = target->GetType().FindMethod(b.method, &owner);
        if (!m) continue;  // checked when read; only a changed target type could get here
        // The method's callable casts its void pointer straight to the declaring type, which may
        // be a base of the target's class, so the Object must first be converted to that type's
        // address.
        void* instance = owner->InstanceOf(*target);
        // A constant argument wins over the invocation's own. With args holding 5, a binding with
        // argument 3 passes 3, one without passes 5, and a parameterless method gets nothing.
        if (b.hasArgument)
            m->Invoke(instance, std::span<const std::any>(&b.boxedArgument, 1));
        else if (m->parameters.empty())
            m->Invoke(instance);
        else
            m->Invoke(instance, args);
    }
    if (listeners_.empty()) return;
    // A listener may add or remove listeners; those changes apply from the next invocation.
    auto snapshot = listeners_;
    for (auto& [id, listener] : snapshot) listener(args);
}

int HandlerList::AddListener(Listener listener) {
    // Ids count up and are not handed out again after a removal, so a stale id cannot remove a
    // later listener.
    int id = nextListenerId_++;
    listeners_.emplace_back(id, std::move(listener));
    return id;
}

void HandlerList::RemoveListener(int id) {
    for (auto it = listeners_.begin(); it != listeners_.end(); ++it) {
        if (it->first == id) {
            // Erasing invalidates the iterator, hence the immediate return. An unknown id changes
            // nothing.
            listeners_.erase(it);
            return;
        }
    }
}

void HandlerList::AddBinding(Object* target, std::string method,
                             std::optional<nlohmann::json> argument) {
    HandlerBinding b;
    b.target = target;
    b.method = std::move(method);
    if (argument) {
        b.hasArgument = true;
        b.argument = *argument;
    }
    SerializeContext ctx("(code)");
    std::string problem;
    // Check reports some problems as text and others by throwing from the conversion; both end up
    // as one std::invalid_argument. The append comes last, so a refused binding leaves the list as
    // it was.
    try {
        problem = Check(b, ctx);
    } catch (const std::exception& e) {
        problem = e.what();
    }
    if (!problem.empty()) throw std::invalid_argument(problem);
    bindings_.push_back(std::move(b));
}

void ValueCodec<HandlerList>::Write(const HandlerList& v, nlohmann::json& out,
                                    SerializeContext& ctx) {
    out = nlohmann::json::array();
    for (const HandlerBinding& b : v.bindings_) {
        nlohmann::json item;
        ctx.WriteReference(b.target.get(), item["target"]);
        item["method"] = b.method;
        // The JSON as given is written, not the boxed value, so reading it back repeats the same
        // conversion.
        if (b.hasArgument) item["argument"] = b.argument;
        out.push_back(std::move(item));
    }
}

void ValueCodec<HandlerList>::Read(HandlerList& v, const nlohmann::json& in,
                                   SerializeContext& ctx) {
    if (!in.is_array()) ctx.FailExpected("a list of handlers [{\"target\", \"method\"}, ...]", in);
    v.bindings_.clear();
    for (size_t i = 0; i < in.size(); ++i) {
        SerializeContext::Scope item(ctx, i);
        const nlohmann::json& h = in[i];
        if (!h.is_object()) ctx.FailExpected("a handler {\"target\", \"method\"}", h);
        for (auto it = h.begin(); it != h.end(); ++it) {
            // Unknown keys are refused so that a misspelt "argument" fails instead of silently
            // giving a binding without one.
            if (it.key() != "target" && it.key() != "method" && it.key() != "argument") {
                SerializeContext::Scope key(ctx, it.key());
                ctx.Fail("unknown key \"" + it.key() +
                         "\" in a handler (expected target, method, argument)");
            }
        }
        HandlerBinding b;
        {
            SerializeContext::Scope s(ctx, "target");
            if (!h.contains("target")) ctx.Fail("a handler needs a target");
            b.target = ctx.ReadReference(h["target"], TypeOf<Object>());
        }
        {
            SerializeContext::Scope s(ctx, "method");
            // The contains test must come first, because indexing a const JSON object with a
            // missing key is undefined. A missing method is reported as found null.
            if (!h.contains("method") || !h["method"].is_string())
                ctx.FailExpected("a method name", h.value("method", nlohmann::json()));
            b.method = h["method"].get<std::string>();
        }
        // Presence decides, not the value: "argument": null still counts as a constant argument.
        if (h.contains("argument")) {
            b.hasArgument = true;
            b.argument = h["argument"];
        }
        // The target and method scopes are closed by now, so a problem returned here is reported
        // at the handler itself, such as /OnInvoked/1.
        std::string problem = Check(b, ctx);
        if (!problem.empty()) ctx.Fail(problem);
        v.bindings_.push_back(std::move(b));
    }
}

bool ValueCodec<HandlerList>::Copy(const HandlerList& from, HandlerList& to, CopyContext& ctx) {
    // Existing elements are overwritten in place. A false return further down can leave `to`
    // partly updated.
    to.bindings_.resize(from.bindings_.size());
    for (size_t i = 0; i < from.bindings_.size(); ++i) {
        const HandlerBinding& f = from.bindings_[i];
        HandlerBinding& t = to.bindings_[i];
        Object* target = f.target.get();
        if (!target) return false;  // written as null, which a read refuses
        Object* mapped = nullptr;
        if (!ctx.MapReference(*target, TypeOf<Object>(), mapped) || !mapped ||
            &mapped->GetType() != &target->GetType())
            return false;
        // The same method on the same type with the same argument: Read's check and conversion
        // would give what the source's binding holds.
        t.target = mapped;
        t.method = f.method;
        t.hasArgument = f.hasArgument;
        t.argument = f.argument;
        t.boxedArgument = f.boxedArgument;
    }
    return true;
}

}  // namespace engine
