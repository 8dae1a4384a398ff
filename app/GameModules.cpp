#include "app/GameModules.h"

namespace crewfall {

void RegisterGameModules() {
    // Each module of the game adds its registration call here as it is written.
}

}  // namespace crewfall
