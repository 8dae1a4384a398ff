#include "engine/platform/FingerIds.h"

#include <algorithm>

namespace engine {

FingerIds::FingerIds() {
    held_.reserve(kTypicalFingers);
}

int FingerIds::Find(std::int64_t finger) const {
    for (const auto& [f, id] : held_)
        if (f == finger) return id;
    return 0;
}

int FingerIds::Assign(std::int64_t finger) {
    // The smallest id from 1 that no held finger has; there are at most held_.size() taken.
    int id = 1;
    while (std::any_of(held_.begin(), held_.end(), [id](const auto& h) { return h.second == id; }))
        ++id;
    held_.emplace_back(finger, id);
    return id;
}

int FingerIds::Down(std::int64_t finger) {
    // A second press of a finger still held (its lift was lost) keeps its id.
    if (int id = Find(finger)) return id;
    return Assign(finger);
}

int FingerIds::Move(std::int64_t finger) {
    return Down(finger);
}

int FingerIds::Up(std::int64_t finger) {
    for (auto it = held_.begin(); it != held_.end(); ++it) {
        if (it->first == finger) {
            const int id = it->second;
            held_.erase(it);
            return id;
        }
    }
    // A lift without a press: give it an id no held finger has, used once.
    int id = Assign(finger);
    held_.pop_back();
    return id;
}

}  // namespace engine
