#include "game/flow/Extensions.h"

#include <array>
#include <map>

namespace {

using OrvoGames::Internal::DataBank::DataKey;

constexpr std::array<const char*, 10> kDataNames = {
    "CurrentLevel", "JoystickDualAxis", "JoystickData",    "CoinsAmount",     "CoinsInLevel",
    "StepsInLevel", "CurrentStep",      "CurrentProgress", "UsingVibrations", "EndingMultiplier"};
constexpr std::array<const char*, 3> kEventNames = {"OnPlayerDied", "OnPlayerWin", "OnLevelStart"};

// Keys are made once per member (one table per enumeration): the facade is called every frame, and
// a key built anew would cost a text each time.
template <class Enum, size_t N>
const DataKey& KeyFor(const std::array<const char*, N>& names, std::int32_t value) {
    static const std::array<DataKey, N> keys = [&] {
        std::array<DataKey, N> out;
        for (size_t i = 0; i < N; ++i) out[i] = DataKey(names[i]);
        return out;
    }();
    if (value >= 0 && static_cast<size_t>(value) < N) return keys[static_cast<size_t>(value)];
    // A value outside the enumeration is keyed by its number, as its name would be.
    static std::map<std::int32_t, DataKey> others;
    auto it = others.find(value);
    if (it == others.end()) it = others.emplace(value, DataKey(std::to_string(value))).first;
    return it->second;
}

}  // namespace

const DataKey& Extensions::Key(Datakeys key) {
    return KeyFor<Datakeys>(kDataNames, static_cast<std::int32_t>(key));
}

const DataKey& Extensions::Key(EventsKeys key) {
    return KeyFor<EventsKeys>(kEventNames, static_cast<std::int32_t>(key));
}

const std::string& Extensions::Name(Datakeys key) {
    return Key(key).text();
}

const std::string& Extensions::Name(EventsKeys key) {
    return Key(key).text();
}

void Extensions::IncrementInt(Datakeys key) {
    using Provider = OrvoGames::Internal::DataBank::DataProvider<int>;
    Provider::SetValue(Key(key), Provider::GetValue(Key(key)) + 1);
}

void Extensions::InvokeEvent(EventsKeys key) {
    OrvoGames::Internal::DataBank::EventProvider<>::Invoke(Key(key));
}

void Extensions::Subscribe(EventsKeys key, const EventHandler& handler) {
    OrvoGames::Internal::DataBank::EventProvider<>::RegisterEvent(Key(key), handler);
}

void Extensions::UnSubscribe(EventsKeys key, const EventHandler& handler) {
    OrvoGames::Internal::DataBank::EventProvider<>::UnregisterEvent(Key(key), handler);
}
