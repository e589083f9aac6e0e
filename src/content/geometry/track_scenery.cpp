#include "content/geometry/track_builder.h"
#include "content/geometry/track_spline.h"
#include "engine/core/random.h"

namespace content {
namespace {

constexpr float kStraight = 1.0f / 500.0f;  // curvature below which the road counts as straight
constexpr float kCorner = 1.0f / 150.0f;

struct Placer {
    const TrackShape& shape;
    const TrackData& track;
    engine::Random& random;

    /// An item beside the track at sample s, `beyond` metres past the barrier, facing the road.
    Instance beside(const TrackSample& s, float side, float beyond, const SceneryPlacement& rule) {
        const vec3 flatRight = engine::safeNormalize(vec3(s.right.x, 0, s.right.z));
        const float lateral = barrierOffset(shape, s) + shape.barrierThickness + beyond;
        vec3 p =
            s.position + s.right * (side * 0.5f * s.width) + flatRight * (side * (lateral - 0.5f * s.width));
        p.y = track.heightfield.height(p.x, p.z);
        return {p, engine::lookRotation(-flatRight * side), vec3(scale(rule))};
    }
    float scale(const SceneryPlacement& rule) { return random.range(rule.minScale, rule.maxScale); }
    std::vector<float> sides(const SceneryPlacement& rule) const {
        if (rule.side == 0) return {-1.0f, 1.0f};
        return {static_cast<float>(rule.side)};
    }
};

/// Samples of the straight through the start line (or the longest straight when the line is
/// on a bend), as a run of indices that may wrap.
std::pair<int, int> startStraight(const std::vector<float>& curvature) {
    const int n = static_cast<int>(curvature.size());
    auto straight = [&](int i) { return std::abs(curvature[((i % n) + n) % n]) < kStraight; };
    int first = 0, last = 0;
    while (straight(first - 1) && first > -n)
        --first;
    while (straight(last + 1) && last < n)
        ++last;
    return {first, last};
}

void placeRule(Placer& placer, const SceneryPlacement& rule, const std::vector<float>& curvature,
               InstanceList& out) {
    const TrackData& track = placer.track;
    const int n = static_cast<int>(track.samples.size());
    const float step = track.length / static_cast<float>(n);
    const int every = std::max(1, static_cast<int>(rule.spacing / step));
    auto full = [&] { return rule.count > 0 && static_cast<int>(out.instances.size()) >= rule.count; };
    auto sample = [&](int i) -> const TrackSample& { return track.samples[((i % n) + n) % n]; };
    switch (rule.rule) {
        case SceneryRule::Straight: {
            // Along the straight through the start line, nearest the line first.
            auto [first, last] = startStraight(curvature);
            std::vector<int> spots;
            for (int i = first + 5; i <= last - 5; i += every)
                spots.push_back(i);
            std::sort(spots.begin(), spots.end(), [](int x, int y) { return std::abs(x) < std::abs(y); });
            for (int i : spots)
                for (float side : placer.sides(rule))
                    if (!full()) out.instances.push_back(placer.beside(sample(i), side, rule.offset, rule));
            break;
        }
        case SceneryRule::Along:
            for (int i = every / 2; i < n && !full(); i += every)
                for (float side : placer.sides(rule))
                    if (!full()) out.instances.push_back(placer.beside(sample(i), side, rule.offset, rule));
            break;
        case SceneryRule::CornerOutside:
            for (int i = 0; i < n && !full(); i += every)
                if (std::abs(curvature[i]) > kCorner)
                    out.instances.push_back(
                        placer.beside(sample(i), curvature[i] > 0 ? -1.0f : 1.0f, rule.offset, rule));
            break;
        case SceneryRule::Filler: {
            const float area = 2.0f * track.length * (rule.to - rule.from);
            int wanted = static_cast<int>(rule.density * area);
            if (rule.count > 0) wanted = std::min(wanted, rule.count);
            const Heightfield& field = track.heightfield;
            const vec2 far = field.origin + vec2(field.columns - 1, field.rows - 1) * field.cell;
            for (int tries = 0; static_cast<int>(out.instances.size()) < wanted && tries < wanted * 8;
                 ++tries) {
                const TrackSample& s = sample(placer.random.below(n));
                const float side = placer.random.value() < 0.5f ? -1.0f : 1.0f;
                const vec3 flatRight = engine::safeNormalize(vec3(s.right.x, 0, s.right.z));
                vec3 p = s.position + flatRight * (side * placer.random.range(rule.from, rule.to));
                p += vec3(placer.random.range(-4.0f, 4.0f), 0, placer.random.range(-4.0f, 4.0f));
                float lateral = 0;
                const TrackSample& near = track.samples[track.nearestSample(p, &lateral)];
                const float clearance = glm::length(vec2(p.x - near.position.x, p.z - near.position.z));
                if (clearance < std::max(rule.from, barrierOffset(placer.shape, near) +
                                                        placer.shape.barrierThickness + 2.0f))
                    continue;
                if (p.x < field.origin.x || p.z < field.origin.y || p.x > far.x || p.z > far.y) continue;
                p.y = field.height(p.x, p.z);
                const quat yaw = glm::angleAxis(placer.random.range(0.0f, 2.0f * engine::kPi), vec3(0, 1, 0));
                out.instances.push_back({p, yaw, vec3(placer.scale(rule))});
            }
            break;
        }
    }
}

}  // namespace

void placeScenery(const TrackShape& shape, TrackData& track) {
    engine::Random random(shape.seed);
    Placer placer{shape, track, random};
    const std::vector<float> curvature = smoothedCurvature(track.samples, 20.0f);
    for (const SceneryPlacement& rule : shape.scenery) {
        InstanceList list;
        list.templateName = rule.templateName;
        list.hideable = rule.hideable;
        placeRule(placer, rule, curvature, list);
        track.scenery.push_back(std::move(list));
    }
}

}  // namespace content
