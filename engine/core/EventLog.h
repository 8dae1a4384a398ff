#pragma once
// EventLog: one JSON line per game event, for automated play-testing (`--events FILE`). Each line
// holds "frame", "time" and "type" plus the event's own fields:
//     {"frame": 12, "time": 0.2, "type": "kill", "victim": "Victim3"}
// Writing is a no-op when no file is open, so game code may record events unconditionally: the
// fields are held by value or by view where the event is raised, and the line is only made (on
// the heap) when a file is open.

#include <concepts>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

/// One field of an event: a name and an integer, a number, a truth value or a text. A text is a
/// view: what it refers to must outlive the Write call (a temporary in the call is fine).
struct EventField {
    using Value = std::variant<long long, unsigned long long, double, bool, std::string_view>;

    template <std::integral T>
    requires(!std::same_as<T, bool>) EventField(std::string_view k, T v)
        : key(k), value(Integer(v)) {}
    template <std::floating_point T>
    EventField(std::string_view k, T v) : key(k), value(double(v)) {}
    EventField(std::string_view k, bool v) : key(k), value(v) {}
    EventField(std::string_view k, const char* v) : key(k), value(std::string_view(v)) {}
    EventField(std::string_view k, std::string_view v) : key(k), value(v) {}
    EventField(std::string_view k, const std::string& v) : key(k), value(std::string_view(v)) {}

    std::string_view key;
    Value value;

private:
    template <class T>
    static Value Integer(T v) {
        if constexpr (std::is_signed_v<T>)
            return static_cast<long long>(v);
        else
            return static_cast<unsigned long long>(v);
    }
};

class EventLog {
public:
    /// Opens (truncates) the file; throws std::runtime_error when it cannot be created.
    static void Open(const std::filesystem::path& file);
    static void Close();
    static bool isOpen();
    /// Appends one event line and flushes it, so a crash loses nothing already recorded. A field
    /// named like one of the line's own ("frame", "time", "type") replaces it.
    static void Write(std::string_view type, std::initializer_list<EventField> fields = {});
};

}  // namespace engine
