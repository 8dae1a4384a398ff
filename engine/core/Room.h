#pragma once
// SetAsideRoom: grows a vector's storage to hold at least `count` elements, doubling when it grows
// at all, as push_back does. Per-frame lists given room for everything the frame could hold (every
// renderer, seen or not) then keep the slack of doubling: one renderer more than last frame costs
// no new storage.

#include <algorithm>
#include <cstddef>
#include <vector>

namespace engine {

template <class T, class A>
void SetAsideRoom(std::vector<T, A>& v, std::size_t count) {
    if (v.capacity() < count) v.reserve(std::max(count, v.capacity() * 2));
}

}  // namespace engine
