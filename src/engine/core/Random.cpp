/*
 * Fills a two-word state from one seed and derives raw 64-bit draws, unbiased integers and floats
 * from it.
 */
#include "engine/core/Random.h"

namespace cb {

namespace {
uint64_t splitmix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
}  // namespace

// Successive splitmix outputs always differ, so the two words are never both zero, a state next()
// could not leave.
void Random::reseed(uint64_t seed) {
    s_[0] = splitmix(seed);
    s_[1] = splitmix(seed);
}

uint64_t Random::next() {  // xorshift128+
    uint64_t s1 = s_[0];
    const uint64_t s0 = s_[1];
    s_[0] = s0;
    s1 ^= s1 << 23;
    s_[1] = s1 ^ s0 ^ (s1 >> 17) ^ (s0 >> 26);
    return s_[1] + s0;
}

int Random::range(int n) {
    if (n <= 0) return 0;
    // Rejection keeps the draw exactly uniform.
    const uint64_t un = static_cast<uint64_t>(n);
    // Largest multiple of n that fits: for n = 10 it ends in 610, and the top six values are
    // redrawn.
    const uint64_t limit = UINT64_MAX - UINT64_MAX % un;
    uint64_t v;
    do v = next(); while (v >= limit);
    return static_cast<int>(v % un);
}

float Random::range(float a, float b) {
    const double unit = static_cast<double>(next() >> 11) * (1.0 / 9007199254740991.0);  // [0,1]
    return static_cast<float>(a + (b - a) * unit);
}

}  // namespace cb
