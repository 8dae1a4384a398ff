#pragma once

#include <cstdint>

namespace engine {

// The engine's one random generator, seeded and deterministic: the same seed gives the same numbers
// on every machine and with every standard library, which headless runs (--seed) and tests rely on.
//
// The generator is std::mt19937, whose output the standard fixes exactly; the mapping to ranges is
// our own because the standard distributions differ between library versions. Until InitState is
// called the generator runs from seed 0.
//
// Main thread only: the state is shared and unguarded.
class Random {
public:
    // Restarts the sequence from `seed`.
    static void InitState(std::uint32_t seed);

    // An integer in [minInclusive, maxExclusive), every value equally likely (no modulo bias).
    // Returns minInclusive, drawing nothing, when maxExclusive <= minInclusive.
    static int Range(int minInclusive, int maxExclusive);

    // A float in [min, max], both ends included. The bounds may come in either order; min == max
    // returns min.
    static float Range(float min, float max);

    // A float in [0, 1], both ends included.
    static float value();
};

}  // namespace engine
