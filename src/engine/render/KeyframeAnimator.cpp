/*
 * Moves a clock forward and writes each track's value at that time into the transform or colour of
 * the object the track names. Both the per-frame update and setTime end in apply, which finds the
 * targets, samples the keys and writes the results. Targets are looked up by path once and then
 * kept, until the number of tracks changes. Tracks read from a scene are checked first for
 * matching list lengths and ordered times, and the sampling depends on that order.
 */
#include "engine/render/KeyframeAnimator.h"

#include <cmath>

#include "engine/render/SpriteRenderer.h"
#include "engine/render/Graphic.h"
#include "engine/scene/Registry.h"

namespace cb {

void KeyframeAnimator::AnimationUpdate(float dt) {
    time_ += dt * speed;
    // A length of zero or less skips both branches: the clock then runs on without a bound, and
    // fmod never gets a zero divisor, which would give NaN.
    if (length > 0) {
        if (loop) {
            time_ = std::fmod(time_, length);
            // fmod keeps the sign of the time, so playing backwards needs this step: with length
            // 1, -0.25 becomes 0.75.
            if (time_ < 0) time_ += length;
        } else {
            time_ = std::clamp(time_, 0.0f, length);
        }
    }
    apply();
}

// Takes the time as given, neither wrapped nor clamped; the next AnimationUpdate does that. The
// result shows at once, without waiting for a frame.
void KeyframeAnimator::setTime(float t) {
    time_ = t;
    apply();
}

namespace {
Vec3 sample(const KeyframeAnimator::Track& tr, float t) {
    const size_t n = std::min(tr.times.size(), tr.values.size());
    if (n == 0) return {};
    if (t <= tr.times[0]) return tr.values[0];
    // The first key later than t closes the span: with keys at 0 and 0.5, t = 0.2 gives u = 0.4.
    // Two keys at the same time make a jump: for times 0, 0.5, 0.5, 1, t = 0.5 passes both middle
    // keys and starts from the third value.
    for (size_t i = 1; i < n; ++i)
        if (t < tr.times[i]) {
            const float span = tr.times[i] - tr.times[i - 1];
            const float u = span > 0 ? (t - tr.times[i - 1]) / span : 1.0f;
            return lerp(tr.values[i - 1], tr.values[i], u);
        }
    return tr.values[n - 1];
}
}  // namespace

void KeyframeAnimator::apply() {
    if (targets_.size() != tracks.size()) {
        targets_.assign(tracks.size(), Ref<GameObject>());
        resolved_.assign(tracks.size(), false);
    }
    for (size_t i = 0; i < tracks.size(); ++i) {
        const Track& tr = tracks[i];
        if (!resolved_[i]) {
            // Set before the lookup, so a path that finds nothing is not searched for again on
            // every frame.
            resolved_[i] = true;
            targets_[i] = Ref<GameObject>(tr.path.empty() ? &gameObject() : gameObject().find(tr.path));
        }
        GameObject* g = targets_[i].get();
        if (!g) continue;
        const Vec3 v = sample(tr, time_);
        Transform& t = g->transform();
        if (tr.property == "position") {
            t.setLocalPosition(v);
        } else if (tr.property == "rotation") {
            t.setLocalEulerAngles(v);
        } else if (tr.property == "scale") {
            t.setLocalScale(v);
        } else if (tr.property == "alpha") {
            // A SpriteRenderer takes the alpha when the object has one; a Graphic gets it only
            // otherwise.
            if (auto* r = g->GetComponent<SpriteRenderer>()) r->color.a = v.x;
            else if (auto* gr = g->GetComponent<Graphic>()) gr->color.a = v.x;
        }
    }
}

// Builds the track in a local and moves it to `out` at the very end, so a failed read leaves `out`
// as it was.
bool FieldTraits<KeyframeAnimator::Track>::read(const nlohmann::json& j, FieldReader& r, KeyframeAnimator::Track& out) {
    if (!j.is_object()) {
        r.fail("expected a track {\"path\", \"property\", \"times\", \"values\"}");
        return false;
    }
    KeyframeAnimator::Track t;
    if (j.contains("path") && !FieldTraits<std::string>::read(j["path"], r, t.path)) return false;
    if (!j.contains("property") || !j["property"].is_string()) {
        r.fail("a track needs a \"property\": position, rotation, scale or alpha");
        return false;
    }
    t.property = j["property"].get<std::string>();
    if (t.property != "position" && t.property != "rotation" && t.property != "scale" && t.property != "alpha") {
        r.fail("unknown track property \"" + t.property + "\" (position, rotation, scale or alpha)");
        return false;
    }
    if (!j.contains("times") || !FieldTraits<std::vector<float>>::read(j["times"], r, t.times)) return false;
    // A missing "values" becomes a null value here, which the array test below turns into the same
    // error as a wrong count.
    const auto& vals = j.contains("values") ? j["values"] : nlohmann::json();
    if (!vals.is_array() || vals.size() != t.times.size() || t.times.empty()) {
        r.fail("a track needs as many \"values\" as \"times\" (at least one)");
        return false;
    }
    for (size_t i = 1; i < t.times.size(); ++i)
        if (t.times[i] < t.times[i - 1]) {
            r.fail("track times must not go backwards");
            return false;
        }
    for (const auto& v : vals) {
        Vec3 x{};
        if (v.is_number()) {
            const float f = v.get<float>();
            // A plain 0.5 reads as (0.5, 0.5, 0.5) for scale and as (0.5, 0, 0) for the rest;
            // alpha is later taken from x.
            x = t.property == "scale" ? Vec3{f, f, f} : Vec3{f, 0, 0};
        } else if (!FieldTraits<Vec3>::read(v, r, x)) {
            return false;
        } else if (t.property == "scale" && v.size() == 2) {
            x.z = 1;  // [x, y] scale keeps z at 1
        }
        t.values.push_back(x);
    }
    out = std::move(t);
    return true;
}

void KeyframeAnimator::describe(TypeBuilder<KeyframeAnimator>& t) {
    t.field("tracks", &KeyframeAnimator::tracks)
        .field("length", &KeyframeAnimator::length)
        .field("loop", &KeyframeAnimator::loop)
        .field("speed", &KeyframeAnimator::speed)
        .method("setTime", &KeyframeAnimator::setTime);
}

}  // namespace cb
