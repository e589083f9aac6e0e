/*
 * Evaluates designer curves as cubic Hermite segments and hashes the bits of their keys for the
 * settings volumes.
 */
#include "rendering/clouds/keyframe_curve.h"

#include <bit>

namespace Korvath {

float KeyframeCurve::evaluate(float time) const {
    if (keys_.empty()) return 0.0f;
    if (time <= keys_.front().time) return keys_.front().value;
    if (time >= keys_.back().time) return keys_.back().value;
    std::size_t i = 1;
    // Keys must ascend in time; the end checks above then make this stop inside the array.
    while (keys_[i].time < time)
        ++i;
    const Key& a = keys_[i - 1];
    const Key& b = keys_[i];
    float span = b.time - a.time;
    if (span <= 0.0f) return b.value;
    float t = (time - a.time) / span;
    float t2 = t * t, t3 = t2 * t;
    float h00 = 2 * t3 - 3 * t2 + 1, h10 = t3 - 2 * t2 + t, h01 = -2 * t3 + 3 * t2, h11 = t3 - t2;
    // With zero tangents only the values count: keys (0, 0) and (0.15, 1) at 0.0375 give t = 0.25
    // and 0.15625.
    return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

std::uint32_t volumeValueHash(const KeyframeCurve& curve) {
    std::uint32_t h = 17;
    for (const auto& k : curve.keys())
        for (float v : {k.time, k.value, k.inTangent, k.outTangent})
            h = h * 23 + std::bit_cast<std::uint32_t>(v);
    return h;
}

}  // namespace Korvath
