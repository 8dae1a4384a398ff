#include "engine/core/SpareComponents.h"

#include <vector>

#include "engine/core/Component.h"

namespace engine {

namespace {

// One entry per kind that ever had spares, in the order they first did.
std::vector<void (*)()>& Clearers() {
    static std::vector<void (*)()> clearers;
    return clearers;
}

}  // namespace

void SpareComponents::Register(void (*clear)()) {
    Clearers().push_back(clear);
}

void SpareComponents::Prepare(Component& c) {
    c.SetAsideStorage();
}

void SpareComponents::Clear() {
    for (void (*clear)() : Clearers()) clear();
}

}  // namespace engine
