/*
 * Discovers the marked public members of the registered types and turns them into registry
 * records. LoadDebuggableData walks the eligible modules, builds a record for each matching mark
 * with closures over the reflected member, and hands it to AddDebuggableItem, which files it under
 * the mark's groups. The closures run later, when DebugConsole reads, writes or invokes the item,
 * and resolve the target to the declaring type at that moment.
 */
#include "console/core/ReflectionCore.h"

#include <optional>
#include <stdexcept>
#include <string>

#include "console/core/DebugAction.h"
#include "console/core/DebugConsole.h"
#include "console/core/attributes/DebuggableAttribute.h"
#include "engine/reflect/CodeModule.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/reflect/TypeRegistry.h"

namespace OrvoGames::OrvoConsole {

using Core::Attributes::DebuggableActionAttribute;
using Core::Attributes::DebuggableAttribute;
using Core::Attributes::DebuggableFieldAttribute;
using engine::TypeInfo;

namespace {

// Empty means not computed yet, which differs from a computed list that holds no modules.
std::optional<std::vector<const engine::CodeModule*>> eligible;

// The member's declaring type seen in `target`, which must be an object of that type.
void* InstanceIn(engine::Object* target, const TypeInfo& owner) {
    if (!target) return nullptr;
    // An object of a derived type passes, so a member declared on a base also works for its
    // subclasses. Checking before InstanceOf keeps an unrelated object from being read as `owner`.
    if (owner.kind() != engine::TypeKind::Class || !target->GetType().IsA(owner))
        throw std::invalid_argument("the debug target is a " + target->GetType().name() +
                                    ", not a " + owner.name());
    return owner.InstanceOf(*target);
}

// Walks `type` and then its bases, so that own members come before inherited ones.
template <class F>
void ForEachLevel(const TypeInfo& type, F&& f) {
    for (const TypeInfo* level = &type; level; level = level->base()) f(*level);
}

template <class MarkType, class Member, class MakeRecord>
void RegisterMarked(const Member& member, MakeRecord&& make) {
    // The cast also accepts marks derived from MarkType. A member with two matching marks gets two
    // records, one for each.
    for (const auto& mark : member.marks)
        if (auto* m = dynamic_cast<const MarkType*>(mark.get())) make(*m);
}

}  // namespace

const std::vector<const engine::CodeModule*>& ReflectionCore::EligibleAssemblies() {
    // The list is built once, so modules registered after the first call are not seen until the
    // reset.
    if (eligible) return *eligible;
    eligible.emplace();
    for (const auto& module : engine::TypeRegistry::Instance().modules()) {
        const std::string full = module->fullName();
        bool excluded = false;
        // Matching is by the start of the full name: a prefix "Ab" would drop both "Ab" and "Abc".
        for (std::string_view prefix : kExcludedModulePrefixes)
            if (full.starts_with(prefix)) excluded = true;
        if (!excluded) eligible->push_back(module.get());
    }
    return *eligible;
}

void ReflectionCore::LoadDebuggableData() {
    for (const engine::CodeModule* module : EligibleAssemblies()) {
        for (const TypeInfo* scanned : module->types()) {
            const TypeInfo& T = *scanned;
            // Three separate walks set the listing order. For B derived from A, they visit B's
            // fields, A's fields, B's properties, A's properties, B's methods, then A's methods.
            ForEachLevel(T, [&](const TypeInfo& owner) {
                for (const engine::FieldInfo& f : owner.fields()) {
                    if (!f.isPublic()) continue;
                    RegisterMarked<DebuggableFieldAttribute>(f, [&](const DebuggableAttribute& m) {
                        // The target type is the scanned type, even when the member was found on
                        // one of its bases; `owner` serves only to locate the instance.
                        PropertyMeta meta{f.name, f.type, &T, f.isStatic(), {}, {}, {}};
                        // The member and its owner are captured by reference and the record
                        // outlives this scan, so the reflection data must stay in place as long as
                        // the registry uses it.
                        meta.Get = [&f, &owner](engine::Object* t) {
                            return f.Get(f.isStatic() ? nullptr : InstanceIn(t, owner));
                        };
                        meta.Set = [&f, &owner](engine::Object* t, const std::any& v) {
                            f.Set(f.isStatic() ? nullptr : InstanceIn(t, owner), v);
                        };
                        AddDebuggableItem(m, meta);
                    });
                }
            });
            ForEachLevel(T, [&](const TypeInfo& owner) {
                for (const engine::PropertyInfo& p : owner.properties()) {
                    if (!p.isPublic) continue;
                    RegisterMarked<DebuggableFieldAttribute>(p, [&](const DebuggableAttribute& m) {
                        // Static is judged by the getter, so a write-only property counts as an
                        // instance item and needs a target.
                        PropertyMeta meta{p.name, p.type, &T, p.canRead() && p.getterIsStatic,
                                          {},     {},     {}};
                        // An accessor the property lacks stays an empty function, which Usable
                        // detects, so the read or write is skipped instead of throwing.
                        if (p.canRead())
                            meta.Get = [&p, &owner](engine::Object* t) {
                                return p.get(p.getterIsStatic ? nullptr : InstanceIn(t, owner));
                            };
                        if (p.canWrite())
                            meta.Set = [&p, &owner](engine::Object* t, const std::any& v) {
                                p.set(p.setterIsStatic ? nullptr : InstanceIn(t, owner), v);
                            };
                        AddDebuggableItem(m, meta);
                    });
                }
            });
            ForEachLevel(T, [&](const TypeInfo& owner) {
                for (const engine::MethodInfo& method : owner.methods()) {
                    if (!method.isPublic) continue;
                    RegisterMarked<DebuggableActionAttribute>(
                        method, [&](const DebuggableAttribute& m) {
                            // Only Invoke gets filled in, so a Get or Set on an action finds no
                            // accessor and does nothing.
                            PropertyMeta meta{method.name, &engine::TypeOf<Core::DebugAction>(),
                                              &T,          method.isStatic,
                                              {},          {},
                                              {}};
                            meta.Invoke = [&method, &owner](engine::Object* t) {
                                method.Invoke(method.isStatic ? nullptr : InstanceIn(t, owner));
                            };
                            AddDebuggableItem(m, meta);
                        });
                }
            });
        }
    }
}

void ReflectionCore::AddDebuggableItem(const DebuggableAttribute& attribute,
                                       const PropertyMeta& propertyMeta) {
    // Without this case the loop below would run zero times and a mark without groups would
    // publish nothing.
    if (attribute.Groups().empty()) {
        DebugConsole::RegisterDebugProperty("", propertyMeta);
        return;
    }
    // Each group gets its own copy of the record and raises its own notification: a mark with
    // three groups raises three.
    for (const std::string& group : attribute.Groups())
        DebugConsole::RegisterDebugProperty(group, propertyMeta);
}

void ReflectionCore::ResetForTesting() {
    // Drops only the cached module list; records already registered stay until DebugConsole is
    // reset too.
    eligible.reset();
}

}  // namespace OrvoGames::OrvoConsole
