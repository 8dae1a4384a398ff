/*
 * Appends game events as JSON lines to one process-wide stream, whose null pointer means logging
 * is off.
 */
#include "engine/core/EventLog.h"

#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/core/Time.h"

namespace engine {

namespace {
std::unique_ptr<std::ofstream>& Stream() {
    static std::unique_ptr<std::ofstream> stream;
    return stream;
}
}  // namespace

void EventLog::Open(const std::filesystem::path& file) {
    // The new stream is checked before it replaces the old one, so a failed Open throws and leaves
    // the earlier log still open.
    auto s = std::make_unique<std::ofstream>(file, std::ios::trunc);
    if (!*s) throw std::runtime_error("cannot create the events file " + file.string());
    Stream() = std::move(s);
}

void EventLog::Close() {
    Stream().reset();
}

bool EventLog::isOpen() {
    return Stream() != nullptr;
}

void EventLog::Write(std::string_view type, std::initializer_list<EventField> fields) {
    auto& s = Stream();
    if (!s) return;
    nlohmann::json line = {{"frame", Time::frameCount()}, {"time", Time::time()}, {"type", type}};
    // Fields are assigned by key after the built-in three, so a repeated key keeps its last value.
    for (const EventField& f : fields)
        std::visit([&](const auto& v) { line[std::string(f.key)] = v; }, f.value);
    *s << line.dump() << '\n';
    s->flush();
}

}  // namespace engine
