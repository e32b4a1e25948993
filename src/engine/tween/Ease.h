#pragma once
// Easing curves: pure functions of the normalised time t in [0, 1].
//
//   float e = easeAt(Ease::OutBack, 0.5f);
//   Ease parsed;
//   if (!parseEase("OutBounce", parsed)) { /* report the scene field */ }
//
// Every curve starts at exactly 0 and ends at exactly 1, so a tween lands on
// its end value whatever its easing; Back and Elastic overshoot in between.
#include <cmath>
#include <cstdint>
#include <string_view>

namespace cb {

enum class Ease : uint8_t {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InElastic, OutElastic, InOutElastic,
    InBack, OutBack, InOutBack,
    InBounce, OutBounce, InOutBounce,
};

inline constexpr int kEaseCount = static_cast<int>(Ease::InOutBounce) + 1;

/// Looks a curve up by its name as written above ("OutBack"); letter case is
/// ignored. Returns false and leaves `out` alone for an unknown name.
bool parseEase(std::string_view name, Ease& out);

/// The curve's name as parseEase accepts it.
std::string_view easeName(Ease e);

namespace ease_detail {

constexpr float kHalfPi = 1.57079632679489661923f;
constexpr float kPiF = 3.14159265358979323846f;
constexpr float kBack = 1.70158f;           // about a 10% overshoot
constexpr float kBackInOut = kBack * 1.525f;
constexpr float kElastic = 2 * kPiF / 3;
constexpr float kElasticInOut = 2 * kPiF / 4.5f;

inline float outBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) { t -= 1.5f / d; return n * t * t + 0.75f; }
    if (t < 2.5f / d) { t -= 2.25f / d; return n * t * t + 0.9375f; }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

inline float pow2(float x) { return std::exp2(x); }

}  // namespace ease_detail

#if defined(__GNUC__)
#define CB_EASE_INLINE [[gnu::always_inline]] inline
#else
#define CB_EASE_INLINE inline
#endif

/// The curve's value at t; t is clamped to [0, 1] (NaN reads as 0). Inline,
/// since the tween update evaluates one per tween per frame.
CB_EASE_INLINE float easeAt(Ease e, float t) {
    using namespace ease_detail;
    // The endpoints are pinned so that no curve's rounding (Expo never quite
    // reaches 0, Elastic's sine) leaves a tween short of its end value.
    if (!(t > 0)) return 0;
    if (t >= 1) return 1;
    // The default and the plainest curve skip the jump table: most tweens use them.
    if (e == Ease::OutQuad) return 1 - (1 - t) * (1 - t);
    if (e == Ease::Linear) return t;
    switch (e) {
        case Ease::Linear: return t;
        case Ease::InSine: return 1 - std::cos(t * kHalfPi);
        case Ease::OutSine: return std::sin(t * kHalfPi);
        case Ease::InOutSine: return -(std::cos(kPiF * t) - 1) / 2;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
        case Ease::InOutQuad: {
            if (t < 0.5f) return 2 * t * t;
            const float u = -2 * t + 2;
            return 1 - u * u / 2;
        }
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: { const float u = 1 - t; return 1 - u * u * u; }
        case Ease::InOutCubic: {
            if (t < 0.5f) return 4 * t * t * t;
            const float u = -2 * t + 2;
            return 1 - u * u * u / 2;
        }
        case Ease::InQuart: return t * t * t * t;
        case Ease::OutQuart: { const float u = 1 - t; return 1 - u * u * u * u; }
        case Ease::InOutQuart: {
            if (t < 0.5f) return 8 * t * t * t * t;
            const float u = -2 * t + 2;
            return 1 - u * u * u * u / 2;
        }
        case Ease::InQuint: return t * t * t * t * t;
        case Ease::OutQuint: { const float u = 1 - t; return 1 - u * u * u * u * u; }
        case Ease::InOutQuint: {
            if (t < 0.5f) return 16 * t * t * t * t * t;
            const float u = -2 * t + 2;
            return 1 - u * u * u * u * u / 2;
        }
        case Ease::InExpo: return pow2(10 * t - 10);
        case Ease::OutExpo: return 1 - pow2(-10 * t);
        case Ease::InOutExpo:
            return t < 0.5f ? pow2(20 * t - 10) / 2 : (2 - pow2(-20 * t + 10)) / 2;
        case Ease::InCirc: return 1 - std::sqrt(1 - t * t);
        case Ease::OutCirc: return std::sqrt(1 - (t - 1) * (t - 1));
        case Ease::InOutCirc: {
            if (t < 0.5f) return (1 - std::sqrt(1 - 4 * t * t)) / 2;
            const float u = -2 * t + 2;
            return (std::sqrt(1 - u * u) + 1) / 2;
        }
        case Ease::InElastic:
            return -pow2(10 * t - 10) * std::sin((t * 10 - 10.75f) * kElastic);
        case Ease::OutElastic:
            return pow2(-10 * t) * std::sin((t * 10 - 0.75f) * kElastic) + 1;
        case Ease::InOutElastic:
            return t < 0.5f
                       ? -(pow2(20 * t - 10) * std::sin((20 * t - 11.125f) * kElasticInOut)) / 2
                       : (pow2(-20 * t + 10) * std::sin((20 * t - 11.125f) * kElasticInOut)) / 2 + 1;
        case Ease::InBack: return (kBack + 1) * t * t * t - kBack * t * t;
        case Ease::OutBack: {
            const float u = t - 1;
            return 1 + (kBack + 1) * u * u * u + kBack * u * u;
        }
        case Ease::InOutBack: {
            if (t < 0.5f) {
                const float u = 2 * t;
                return u * u * ((kBackInOut + 1) * u - kBackInOut) / 2;
            }
            const float u = 2 * t - 2;
            return (u * u * ((kBackInOut + 1) * u + kBackInOut) + 2) / 2;
        }
        case Ease::InBounce: return 1 - outBounce(1 - t);
        case Ease::OutBounce: return outBounce(t);
        case Ease::InOutBounce:
            return t < 0.5f ? (1 - outBounce(1 - 2 * t)) / 2 : (1 + outBounce(2 * t - 1)) / 2;
    }
    return t;
}

}  // namespace cb
