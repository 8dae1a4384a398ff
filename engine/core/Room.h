#pragma once
// SetAsideRoom: grows a vector's storage to hold at least `count` elements with half as much again
// to spare, or doubles it when that is more, as push_back does. Per-frame lists given room for
// everything the frame could hold (every renderer, seen or not) then keep some slack: one renderer
// more than last frame (a knife shown) costs no new storage.

#include <algorithm>
#include <cstddef>
#include <vector>

namespace engine {

template <class T, class A>
void SetAsideRoom(std::vector<T, A>& v, std::size_t count) {
    if (v.capacity() < count) v.reserve(std::max(count + count / 2, v.capacity() * 2));
}

}  // namespace engine
