/*
 * Turns a track's scenery rules into lists of placed mesh instances. The rules are worked through
 * in order: one step picks the spots for a template, and the next copies those spots into a
 * separate list for each of the template's parts. A single random generator, seeded from the
 * shape, is shared throughout, so an extra draw or a reordered rule shifts whatever is placed
 * after it. The track's samples, length, terrain heights and fly-by shots are read here, so they
 * must be filled in first.
 */
#include "content/geometry/scenery_library.h"
#include "content/geometry/track_builder.h"
#include "content/geometry/track_spline.h"
#include "engine/core/random.h"

namespace content {
namespace {

constexpr float kStraight = 1.0f / 500.0f;  // curvature below which the road counts as straight
// A radius under 150 m counts as a corner; bends between 150 m and 500 m are neither corner nor
// straight.
constexpr float kCorner = 1.0f / 150.0f;

// Bundles what the placing functions share. It holds references, so the shape, track and generator
// must outlive it, and draws made through it advance the caller's generator.
struct Placer {
    const TrackShape& shape;
    const TrackData& track;
    engine::Random& random;

    /// An item beside the track at sample s, `beyond` metres past the barrier (or past the road
    /// edge, on the verge, for a rule placed inside), facing the road.
    Instance beside(const TrackSample& s, float side, float beyond, const SceneryPlacement& rule) {
        const vec3 flatRight = engine::safeNormalize(vec3(s.right.x, 0, s.right.z));
        if (rule.inside) {
            // On the verge, which falls 0.12 m from the road edge to the barrier.
            const float t = std::min(beyond / (shape.vergeWidth + 0.3f), 1.0f);
            // t is 0 at the road edge and 1 at the barrier end of the verge. With a 5 m verge,
            // 2.65 m beyond gives t = 0.5, so the item sits 0.06 m lower. The edge itself follows
            // the banked right vector, to meet the real road edge.
            const vec3 edge = s.position + s.right * (side * 0.5f * s.width) - vec3(0, 0.01f, 0);
            const vec3 p = edge + flatRight * (side * (shape.vergeWidth + 0.3f) * t) - vec3(0, 0.12f * t, 0);
            return {p, engine::lookRotation(-flatRight * side), vec3(scale(rule))};
        }
        // Measured from the centre line, which is why half the road width is taken off again
        // below: that part is walked along the banked road and the rest on the level.
        const float lateral = barrierOffset(shape, s) + shape.barrierThickness + beyond;
        vec3 p =
            s.position + s.right * (side * 0.5f * s.width) + flatRight * (side * (lateral - 0.5f * s.width));
        // The terrain sets the final height, so banking affects just the x and z of the spot.
        p.y = track.heightfield.height(p.x, p.z);
        return {p, engine::lookRotation(-flatRight * side), vec3(scale(rule))};
    }
    // Each call asks the generator for a new value, so call it once per item and keep the result
    // if it is needed twice.
    float scale(const SceneryPlacement& rule) { return random.range(rule.minScale, rule.maxScale); }
    bool underWater(const vec3& p) const {
        const TrackWater& water = shape.theme.water;
        // Ground less than 0.3 m above the water counts as under it, which keeps items off the
        // waterline: at level 2.0, a height of 2.2 is refused.
        return water.enabled && p.y < water.level + 0.3f;
    }
    /// Far enough from the road to stand clear of the barrier.
    bool clear(const vec3& p, float margin) const {
        const TrackSample& near = track.samples[track.nearestSample(p)];
        // Horizontal distance only, so an item high above or far below the road is judged by its
        // place on the map.
        const float clearance = glm::length(vec2(p.x - near.position.x, p.z - near.position.z));
        return clearance > barrierOffset(shape, near) + shape.barrierThickness + margin;
    }
    /// Whether an item at p would stand in the foreground of a fly-by shot: within a few metres,
    /// seen from above, of the first stretch of the camera's line of sight.
    bool inAFlyByView(const vec3& p) const {
        constexpr float kNear = 35.0f;   // metres of the sight line kept clear
        constexpr float kRadius = 6.0f;  // metres either side: a tree's crown and some
        const vec2 q(p.x, p.z);
        for (const FlyByShot& shot : track.flyBys) {
            const vec2 from(shot.position.x, shot.position.z);
            const vec2 to(shot.target.x, shot.target.z);
            const float length = glm::length(to - from);
            // A shot looking straight up or down has no direction on the map, and dividing by its
            // length would fail.
            if (length < 1e-3f) continue;
            const vec2 along = (to - from) / length;
            // Clamping finds the nearest point on the kept-clear stretch, which ends at the target
            // when that is closer than 35 m. A point behind the camera is measured from the camera
            // itself.
            const float t = std::clamp(glm::dot(q - from, along), 0.0f, std::min(length, kNear));
            if (glm::length(q - (from + along * t)) < kRadius) return true;
        }
        return false;
    }
    std::vector<float> sides(const SceneryPlacement& rule) const {
        if (rule.side == 0) return {-1.0f, 1.0f};
        return {static_cast<float>(rule.side)};
    }
};

/// Samples of the straight through the start line (or the longest straight when the line is
/// on a bend), as a run of indices that may wrap.
std::pair<int, int> startStraight(const std::vector<float>& curvature) {
    const int n = static_cast<int>(curvature.size());
    // The double modulo brings negative indices into range: with 400 samples, -1 becomes 399.
    auto straight = [&](int i) { return std::abs(curvature[((i % n) + n) % n]) < kStraight; };
    int first = 0, last = 0;
    // Walks back from the line, so first is zero or negative. The bounds on both loops stop them
    // on a lap where every sample is straight.
    while (straight(first - 1) && first > -n)
        --first;
    while (straight(last + 1) && last < n)
        ++last;
    return {first, last};
}

void placeOnWater(Placer& placer, const SceneryPlacement& rule, InstanceList& out) {
    const TrackWater& water = placer.shape.theme.water;
    // A count of 0 means 10 items here, not "no limit". The cap of 20 tries per item ends the loop
    // when the basins have too little deep water, so fewer may be placed.
    const int wanted = rule.count > 0 ? rule.count : 10;
    for (int tries = 0; static_cast<int>(out.instances.size()) < wanted && tries < wanted * 20; ++tries) {
        const WaterBasin& basin =
            water
                .basins[static_cast<std::size_t>(placer.random.below(static_cast<int>(water.basins.size())))];
        const float a = placer.random.range(0.0f, 2.0f * engine::kPi);
        // The square root spreads items evenly over the disc instead of crowding its middle. The
        // 0.5 keeps them in the inner half: a 40 m basin uses at most 20 m.
        const float d = basin.radius * std::sqrt(placer.random.value()) * 0.5f;
        vec3 p(basin.centre.x + d * std::cos(a), 0, basin.centre.y + d * std::sin(a));
        // Afloat in water at least 1.5 m deep, clear of the track.
        if (placer.track.heightfield.height(p.x, p.z) > water.level - 1.5f || !placer.clear(p, rule.offset))
            continue;
        p.y = water.level;
        const quat yaw = glm::angleAxis(placer.random.range(0.0f, 2.0f * engine::kPi), vec3(0, 1, 0));
        out.instances.push_back({p, yaw, vec3(placer.scale(rule))});
    }
}

void placeRing(Placer& placer, const SceneryPlacement& rule, InstanceList& out) {
    const Heightfield& field = placer.track.heightfield;
    // The ring is the terrain's rectangle pulled in by offset on each side. In these vec2 values y
    // is the world z.
    const vec2 lo = field.origin + vec2(rule.offset);
    const vec2 hi = field.origin + vec2(field.columns - 1, field.rows - 1) * field.cell - vec2(rule.offset);
    const vec2 centre = 0.5f * (lo + hi);
    const vec2 corners[5] = {lo, {hi.x, lo.y}, hi, {lo.x, hi.y}, lo};
    for (int edge = 0; edge < 4; ++edge) {
        const vec2 a = corners[edge], b = corners[edge + 1];
        // Rounding down stretches the gaps to fit: a 1000 m edge at 300 m spacing gets 3 steps of
        // about 333 m. The end of an edge is left to the next one, so corners are not doubled.
        const int steps = std::max(1, static_cast<int>(glm::length(b - a) / rule.spacing));
        for (int i = 0; i < steps; ++i) {
            const vec2 q =
                glm::mix(a, b, static_cast<float>(i) / static_cast<float>(steps)) +
                vec2(placer.random.range(-0.2f, 0.2f), placer.random.range(-0.2f, 0.2f)) * rule.spacing;
            const vec3 p(q.x, field.height(q.x, q.y), q.y);
            if (!placer.clear(p, 5.0f) || placer.underWater(p)) continue;
            // Faces the middle; heights vary so the skyline is broken.
            const vec3 in = engine::safeNormalize(vec3(centre.x - q.x, 0, centre.y - q.y));
            // Drawn once so that width and depth match; height takes its own factor. Scale 2 with
            // a factor of 1.5 gives 2 x 3 x 2.
            const float s = placer.scale(rule);
            out.instances.push_back(
                {p, engine::lookRotation(in), vec3(s, s * placer.random.range(0.6f, 1.7f), s)});
        }
    }
}

void placeRule(Placer& placer, const SceneryPlacement& rule, const std::vector<float>& curvature,
               InstanceList& out) {
    const TrackData& track = placer.track;
    const int n = static_cast<int>(track.samples.size());
    const float step = track.length / static_cast<float>(n);
    // Spacing in whole samples, at least 1 so the loops advance: 50 m at a 2 m step is every 25th
    // sample.
    const int every = std::max(1, static_cast<int>(rule.spacing / step));
    // Needs a list that starts empty for this rule, since the limit is compared with the whole of
    // out.
    auto full = [&] { return rule.count > 0 && static_cast<int>(out.instances.size()) >= rule.count; };
    auto sample = [&](int i) -> const TrackSample& { return track.samples[((i % n) + n) % n]; };
    switch (rule.rule) {
        case SceneryRule::Straight: {
            // Along the straight through the start line, nearest the line first.
            auto [first, last] = startStraight(curvature);
            std::vector<int> spots;
            // Leaves 5 samples free at each end, so a straight that is too short yields no spots.
            for (int i = first + 5; i <= last - 5; i += every)
                spots.push_back(i);
            // Nearest first matters when count cuts the list short: spots -25, 0 and 25 with a
            // count of 1 keep the one at the line.
            std::sort(spots.begin(), spots.end(), [](int x, int y) { return std::abs(x) < std::abs(y); });
            for (int i : spots)
                for (float side : placer.sides(rule))
                    if (!full()) out.instances.push_back(placer.beside(sample(i), side, rule.offset, rule));
            break;
        }
        case SceneryRule::Along:
            // Starting half a spacing in keeps the first item off the start line.
            for (int i = every / 2; i < n && !full(); i += every)
                for (float side : placer.sides(rule))
                    if (!full()) out.instances.push_back(placer.beside(sample(i), side, rule.offset, rule));
            break;
        case SceneryRule::CornerOutside:
            // Positive curvature turns right, so the outside is the left, side -1. The rule's own
            // side is not consulted.
            for (int i = 0; i < n && !full(); i += every)
                if (std::abs(curvature[i]) > kCorner)
                    out.instances.push_back(
                        placer.beside(sample(i), curvature[i] > 0 ? -1.0f : 1.0f, rule.offset, rule));
            break;
        case SceneryRule::Filler: {
            // The band on both sides of the road. A 5000 m lap with a band from 30 to 300 m covers
            // 2,700,000 square metres, so a density of 0.001 wants 2700 items.
            const float area = 2.0f * track.length * (rule.to - rule.from);
            int wanted = static_cast<int>(rule.density * area);
            if (rule.count > 0) wanted = std::min(wanted, rule.count);
            const Heightfield& field = track.heightfield;
            const vec2 far = field.origin + vec2(field.columns - 1, field.rows - 1) * field.cell;
            // Rejected spots use up tries, so the loop ends after 8 per wanted item even if the
            // list is still short.
            for (int tries = 0; static_cast<int>(out.instances.size()) < wanted && tries < wanted * 8;
                 ++tries) {
                const TrackSample& s = sample(placer.random.below(n));
                const float side = placer.random.value() < 0.5f ? -1.0f : 1.0f;
                const vec3 flatRight = engine::safeNormalize(vec3(s.right.x, 0, s.right.z));
                vec3 p = s.position + flatRight * (side * placer.random.range(rule.from, rule.to));
                p += vec3(placer.random.range(-4.0f, 4.0f), 0, placer.random.range(-4.0f, 4.0f));
                float lateral = 0;
                // Measured again from the nearest sample, because the scatter moved the point and
                // another stretch of the lap may pass closer than the one it was drawn from.
                const TrackSample& near = track.samples[track.nearestSample(p, &lateral)];
                const float clearance = glm::length(vec2(p.x - near.position.x, p.z - near.position.z));
                if (clearance < std::max(rule.from, barrierOffset(placer.shape, near) +
                                                        placer.shape.barrierThickness + 2.0f))
                    continue;
                // Off the terrain; origin.y is a world z. This comes before the height lookup so
                // that just points within the grid reach it.
                if (p.x < field.origin.x || p.z < field.origin.y || p.x > far.x || p.z > far.y) continue;
                if (placer.inAFlyByView(p)) continue;
                p.y = field.height(p.x, p.z);
                if (placer.underWater(p)) continue;
                const quat yaw = glm::angleAxis(placer.random.range(0.0f, 2.0f * engine::kPi), vec3(0, 1, 0));
                out.instances.push_back({p, yaw, vec3(placer.scale(rule))});
            }
            break;
        }
        case SceneryRule::At:
            // Listed spots are taken as given: count, barrier clearance and water are not checked.
            for (const ScenerySpot& spot : rule.spots) {
                const vec3 p(spot.x, track.heightfield.height(spot.x, spot.z), spot.z);
                const quat yaw = glm::angleAxis(spot.yaw * engine::kDegToRad, vec3(0, 1, 0));
                out.instances.push_back({p, yaw, vec3(placer.scale(rule))});
            }
            break;
        case SceneryRule::OnWater:
            placeOnWater(placer, rule, out);
            break;
        case SceneryRule::Ring:
            placeRing(placer, rule, out);
            break;
    }
}

/// Instances of one part of a template: the template's placements moved to the part.
InstanceList partList(const SceneryTemplate& kind, std::size_t index, const SceneryPlacement& rule,
                      const std::vector<Instance>& placed) {
    const SceneryPart& part = kind.parts[index];
    InstanceList list;
    list.templateName = kind.name;
    list.mesh = part.mesh;
    list.hideable = rule.hideable;
    list.placement = rule.rule;
    // A rule's behaviour replaces that of the main part, index 0; other parts keep their own.
    list.behaviour = index == 0 && rule.hasBehaviour ? rule.behaviour : part.behaviour;
    list.axis = part.axis;
    list.rate = part.rate;
    // Breakable parts weigh at least 1, whatever the template says; others carry 0.
    list.mass = list.behaviour == SceneryBehaviour::Breakable ? std::max(kind.mass, 1.0f) : 0.0f;
    // The offset is scaled, then turned, then added, so parts stay together on a resized item: an
    // offset 2 m up at scale 1.5 lands 3 m up.
    for (const Instance& item : placed)
        list.instances.push_back({item.position + item.rotation * (part.offset * item.scale), item.rotation,
                                  item.scale * part.scale});
    return list;
}

}  // namespace

void placeScenery(const TrackShape& shape, TrackData& track) {
    engine::Random random(shape.seed);
    Placer placer{shape, track, random};
    const std::vector<float> curvature = smoothedCurvature(track.samples, 20.0f);
    for (const SceneryPlacement& rule : shape.scenery) {
        const SceneryTemplate* kind = findSceneryTemplate(rule.templateName);
        if (!kind) continue;  // the loader names the bad template; a hand-made shape just skips it
        // One set of spots serves all the parts of the template, which is what keeps them lined
        // up.
        InstanceList placed;
        placeRule(placer, rule, curvature, placed);
        for (std::size_t part = 0; part < kind->parts.size(); ++part)
            track.scenery.push_back(partList(*kind, part, rule, placed.instances));
    }
}

}  // namespace content
