#pragma once
// Seeded random source. Our own distributions, so a seed replays the same
// picks on every compiler and platform.
#include <cstdint>

namespace cb {

class Random {
public:
    explicit Random(uint64_t seed = 1) { reseed(seed); }
    void reseed(uint64_t seed);
    uint64_t next();
    /// Uniform integer in [0, n); 0 when n <= 0.
    int range(int n);
    /// Uniform float in [a, b] (a may exceed b).
    float range(float a, float b);

private:
    uint64_t s_[2]{};
};

}  // namespace cb
