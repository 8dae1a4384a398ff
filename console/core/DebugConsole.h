#pragma once
// DebugConsole: the process-wide registry through which the developer console reads, writes and
// triggers members of live objects without knowing their types at build time. Discovery
// (ReflectionCore) fills it once, at console start-up; the live debug panel lists it; every
// widget polls and writes its item through it.
//
//     DebugConsole::RegisterDebugProperty("Player", meta);
//     float speed = DebugConsole::Get<float>("Player", "speed", player);
//     DebugConsole::Set<float>("Player", "speed", 9.0f, player);
//     DebugConsole::Invoke("General", "ReloadFirstScene", nullptr);
//
// Groups iterate in the order their first item was registered, items in the order their name was
// first registered; replacing an item keeps its place. Nothing is ever removed. The guards make a
// read, write or call on a missing item, a missing accessor, or an instance item without a target a
// silent no-op (reads give T's default), so widgets may poll before their target exists. A getter
// result of the wrong type is a std::bad_any_cast, an empty result for a value type a
// NullReferenceError; failures inside the member itself pass through unchanged.
//
// Value types: bool, Color, int, float, Vector2, Vector3, std::string, Core::JoystickData,
// Core::ZoomSliderData. A string member may hold "no string": read it as
// std::optional<std::string> to tell that from "" (as std::string it reads "").
//
// Main thread only, except subscribing to and unsubscribing from OnDebugItemChanged, which swap
// the subscriber list with a compare-and-swap loop and are safe from any thread.

#include <any>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "console/core/InsertionOrderedMap.h"
#include "console/core/PropertyMeta.h"

namespace OrvoGames::OrvoConsole {

/// A value was needed and the member gave none.
class NullReferenceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class DebugConsole {
public:
    using ItemMap = Core::InsertionOrderedMap<PropertyMeta>;
    using GroupMap = Core::InsertionOrderedMap<ItemMap>;

    /// Adds `property` under `group` (replacing a record of the same name in place), then raises
    /// OnDebugItemChanged once.
    static void RegisterDebugProperty(const std::string& group, const PropertyMeta& property);

    template <class T>
    static T Get(const std::string& group, const std::string& property, engine::Object* target) {
        const PropertyMeta* meta = Usable(group, property, target, &PropertyMeta::Get);
        if (!meta) return T{};
        return Unbox<T>(meta->Get(target), property);
    }

    template <class T>
    static void Set(const std::string& group, const std::string& property, const T& newValue,
                    engine::Object* target) {
        if (const PropertyMeta* meta = Usable(group, property, target, &PropertyMeta::Set))
            meta->Set(target, std::any(newValue));
    }

    static void Invoke(const std::string& group, const std::string& property,
                       engine::Object* target);

    /// The item's target type; std::out_of_range when the group or item is not registered.
    static const engine::TypeInfo* GetTargetType(const std::string& group,
                                                 const std::string& property);

    /// Every group in registration order (the console package's panel enumerates it).
    static const GroupMap& DebugGroups() { return Groups(); }

    /// OnDebugItemChanged: a no-argument notification raised by every registration.
    static int SubscribeDebugItemChanged(std::function<void()> callback);
    static void UnsubscribeDebugItemChanged(int id);

    /// Empties the registry and its subscribers. For tests only: the running console never
    /// removes anything.
    static void ResetForTesting();

private:
    struct Subscriber {
        int id;
        std::function<void()> callback;
    };
    using Subscribers = std::vector<Subscriber>;

    static GroupMap& Groups();
    static void RaiseDebugItemChanged();

    template <class Accessor>
    static const PropertyMeta* Usable(const std::string& group, const std::string& property,
                                      engine::Object* target, Accessor accessor) {
        const ItemMap* items = Groups().Find(group);
        const PropertyMeta* meta = items ? items->Find(property) : nullptr;
        if (!meta || !(meta->*accessor)) return nullptr;
        if (!target && !meta->isStatic) return nullptr;
        return meta;
    }

    template <class T>
    static T Unbox(const std::any& value, const std::string& property) {
        if constexpr (std::is_same_v<T, std::optional<std::string>>) {
            if (!value.has_value()) return std::nullopt;
            return std::any_cast<const std::string&>(value);
        } else {
            if (!value.has_value()) {
                if constexpr (std::is_same_v<T, std::string>) return {};
                throw NullReferenceError("the debug item \"" + property + "\" has no value");
            }
            return std::any_cast<const T&>(value);
        }
    }

    static std::atomic<std::shared_ptr<const Subscribers>> subscribers_;
    static std::atomic<int> nextSubscriberId_;
};

}  // namespace OrvoGames::OrvoConsole
