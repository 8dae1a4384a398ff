/*
 * Holds the registry's storage and its change notification. Registering stores a record and then
 * tells the subscribers; Invoke passes the same Usable check as the header's Get and Set. The
 * subscriber list is never edited in place: a change publishes a new vector through the atomic
 * pointer, so a notification already running keeps its own.
 */
#include "console/core/DebugConsole.h"

namespace OrvoGames::OrvoConsole {

std::atomic<std::shared_ptr<const DebugConsole::Subscribers>> DebugConsole::subscribers_{
    std::make_shared<const Subscribers>()};
std::atomic<int> DebugConsole::nextSubscriberId_{1};

DebugConsole::GroupMap& DebugConsole::Groups() {
    // Made on first touch and never destroyed: rows may poll during shutdown.
    static GroupMap* groups = new GroupMap();
    return *groups;
}

void DebugConsole::RegisterDebugProperty(const std::string& group, const PropertyMeta& property) {
    Groups()[group][property.propertyName] = property;
    // Raised after the record is stored, so a callback that reads the registry already finds it.
    RaiseDebugItemChanged();
}

void DebugConsole::Invoke(const std::string& group, const std::string& property,
                          engine::Object* target) {
    if (const PropertyMeta* meta = Usable(group, property, target, &PropertyMeta::Invoke))
        meta->Invoke(target);
}

const engine::TypeInfo* DebugConsole::GetTargetType(const std::string& group,
                                                    const std::string& property) {
    return Groups().at(group).at(property).targetType;
}

int DebugConsole::SubscribeDebugItemChanged(std::function<void()> callback) {
    const int id = nextSubscriberId_.fetch_add(1);
    std::shared_ptr<const Subscribers> current = subscribers_.load();
    std::shared_ptr<const Subscribers> next;
    // A failed exchange reloads `current` with the list now published, so the next round copies
    // that one and no other thread's change is lost.
    do {
        auto copy = std::make_shared<Subscribers>(*current);
        // Copied rather than moved, because a retry needs the callback again.
        copy->push_back({id, callback});
        next = std::move(copy);
    } while (!subscribers_.compare_exchange_weak(current, next));
    return id;
}

void DebugConsole::UnsubscribeDebugItemChanged(int id) {
    std::shared_ptr<const Subscribers> current = subscribers_.load();
    std::shared_ptr<const Subscribers> next;
    do {
        auto copy = std::make_shared<Subscribers>();
        for (const Subscriber& s : *current)
            if (s.id != id) copy->push_back(s);
        next = std::move(copy);
    } while (!subscribers_.compare_exchange_weak(current, next));
}

void DebugConsole::RaiseDebugItemChanged() {
    // A snapshot of the list: a subscriber may subscribe or unsubscribe while being told.
    const std::shared_ptr<const Subscribers> list = subscribers_.load();
    for (const Subscriber& s : *list) s.callback();
}

// The id counter keeps running, so an id from before the reset cannot match a later subscriber.
void DebugConsole::ResetForTesting() {
    Groups().clear();
    subscribers_.store(std::make_shared<const Subscribers>());
}

}  // namespace OrvoGames::OrvoConsole
