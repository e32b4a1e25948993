#pragma once
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldTraits.h"

namespace cb {

/// Keyframe animator: plays tracks of local position, rotation, scale or
/// alpha on the object and its descendants while enabled; disabling pauses it
/// where it is. Values between keys are linear; before the first key a track
/// holds the first value, after the last the last.
///
/// Scene form of a track:
///   {"path": "Bone1", "property": "position", "times": [0, 0.5], "values": [[0, 0, 0], [0, -0.3, 0]]}
/// ("alpha" values may be plain numbers).
class KeyframeAnimator : public Component {
public:
    static void describe(TypeBuilder<KeyframeAnimator>& t);

    struct Track {
        std::string path;      // "" for the object itself, else a descendant path
        std::string property;  // "position", "rotation", "scale", "alpha"
        std::vector<float> times;
        std::vector<Vec3> values;  // alpha uses x
    };
    std::vector<Track> tracks;
    float length = 1;
    bool loop = true;
    float speed = 1;

    void AnimationUpdate(float dt) override;
    float time() const { return time_; }
    void setTime(float t);

private:
    void apply();
    float time_ = 0;
    std::vector<Ref<GameObject>> targets_;
    std::vector<bool> resolved_;
};

template <>
struct FieldTraits<KeyframeAnimator::Track> {
    static const char* kindName() { return "track"; }
    static bool read(const nlohmann::json& j, FieldReader& r, KeyframeAnimator::Track& out);
    static KeyframeAnimator::Track copy(const KeyframeAnimator::Track& v, const Remap&) { return v; }
};

}  // namespace cb
