#pragma once
// FingerIds: turns the finger ids a touch screen reports (SDL's 64-bit SDL_FingerID: any value,
// negative and huge ones included, and reused by the system once a finger lifts) into the engine's
// pointer ids. Pointer 0 is the mouse and negative ids are reserved (-1 is how the joystick says
// "no finger"), so fingers get ids from 1 up: the smallest one free when the finger goes down, the
// same one for as long as it stays down, and free again once it has been lifted.
//
//     FingerIds ids;
//     int a = ids.Down(-7);                   // 1
//     int b = ids.Down(1LL << 40);            // 2
//     ids.Move(-7) == a;  ids.Up(-7) == a;    // and 1 is free again
//
// Allocation-free for up to kTypicalFingers fingers held at once.

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace engine {

class FingerIds {
public:
    static constexpr std::size_t kTypicalFingers = 10;

    FingerIds();

    /// The pointer id of a finger that goes down.
    int Down(std::int64_t finger);
    /// The pointer id of a finger that moves; one whose press was never seen gets an id as if it
    /// went down now.
    int Move(std::int64_t finger);
    /// The pointer id of a finger that is lifted; the id is free from now on.
    int Up(std::int64_t finger);
    /// Forgets every finger (the window lost its touches).
    void Clear() { held_.clear(); }
    std::size_t held() const { return held_.size(); }

private:
    int Find(std::int64_t finger) const;
    int Assign(std::int64_t finger);

    std::vector<std::pair<std::int64_t, int>> held_;  // (finger, pointer id)
};

}  // namespace engine
