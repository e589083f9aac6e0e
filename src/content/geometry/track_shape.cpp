/*
 * Reads a track's data file into a TrackShape, checking ranges and cross-field rules on the way so
 * that the geometry code can rely on them. General settings and the theme come first, then the
 * points, the scenery and the fly-by shots. That order matters: the scenery checks compare against
 * the verge width and water read earlier. A value that breaks a rule is reported through the
 * reader under the field or entry at fault.
 */
#include "content/geometry/track_shape.h"

#include "content/geometry/json_reader.h"
#include "content/geometry/scenery_library.h"

namespace content {
namespace {

SceneryRule parseRule(const JsonReader& r) {
    const std::string rule = r.string("rule");
    if (rule == "straight") return SceneryRule::Straight;
    if (rule == "along") return SceneryRule::Along;
    if (rule == "corner_outside") return SceneryRule::CornerOutside;
    if (rule == "filler") return SceneryRule::Filler;
    if (rule == "at") return SceneryRule::At;
    if (rule == "on_water") return SceneryRule::OnWater;
    if (rule == "ring") return SceneryRule::Ring;
    // No value is returned after this, so failField must not come back to the caller.
    r.failField("rule",
                "'" + rule + "' is not one of straight, along, corner_outside, filler, at, on_water, ring");
}

SceneryBehaviour parseBehaviour(const JsonReader& r) {
    // Turn, Walk and Spent are not among the accepted words, so a track file cannot ask for them.
    // A missing field reads as static, which the last return covers.
    const std::string b =
        r.choice("behaviour", "static", {"static", "breakable", "spin", "wave", "bob", "flare"});
    if (b == "breakable") return SceneryBehaviour::Breakable;
    if (b == "spin") return SceneryBehaviour::Spin;
    if (b == "wave") return SceneryBehaviour::Wave;
    if (b == "bob") return SceneryBehaviour::Bob;
    if (b == "flare") return SceneryBehaviour::Flare;
    return SceneryBehaviour::Static;
}

SceneryPlacement readScenery(const JsonReader& r) {
    SceneryPlacement s;
    s.templateName = r.string("template");
    const SceneryTemplate* kind = findSceneryTemplate(s.templateName);
    // kind is dereferenced further down for the hideable check, so a missing template has to end
    // here.
    if (!kind) r.failField("template", "'" + s.templateName + "' is not a scenery template");
    s.rule = parseRule(r);
    const std::string side = r.string("side", "both");
    if (side == "left")
        s.side = -1;
    else if (side == "right")
        s.side = 1;
    else if (side != "both")
        r.failField("side", "expected left, right or both");
    // The 1 m minimum matters to the placing code, which divides an edge's length by the spacing.
    s.spacing = r.number("spacing", s.spacing, 1.0f, 2000.0f);
    s.offset = r.number("offset", s.offset, 0.0f, 200.0f);
    s.inside = r.boolean("inside", false);
    s.count = r.integer("count", 0, 0, 100000);
    s.density = r.number("density", 0.0f, 0.0f, 0.1f);
    s.from = r.number("from", s.from, 0.0f, 5000.0f);
    s.to = r.number("to", s.to, 0.0f, 5000.0f);
    // A reversed band would give the filler rule a negative area.
    if (s.to < s.from) r.failField("to", "must not be less than from");
    s.minScale = r.number("minScale", 1.0f, 0.05f, 20.0f);
    // minScale is both the default and the lower limit, so the range cannot be reversed: minScale
    // 2 with no maxScale gives exactly 2.
    s.maxScale = r.number("maxScale", s.minScale, s.minScale, 20.0f);
    s.hideable = r.boolean("hideable", false);
    if (s.hideable && !(kind->tree && s.rule == SceneryRule::Filler))
        r.failField("hideable", "only tree filler may be hidden");
    // Kept apart from the value so that an explicit "static" can override the template, while a
    // missing field leaves the template's behaviour in place.
    s.hasBehaviour = r.has("behaviour");
    s.behaviour = parseBehaviour(r);
    // Spots are read for the At rule alone; under other rules a "spots" field is ignored.
    if (s.rule == SceneryRule::At) {
        const JsonReader spots = r.child("spots");
        for (std::size_t i = 0; i < spots.size(); ++i) {
            const JsonReader spot = spots.at(i);
            s.spots.push_back({spot.number("x", -kTrackReach, kTrackReach),
                               spot.number("z", -kTrackReach, kTrackReach),
                               spot.number("yaw", 0.0f, -360.0f, 360.0f)});
        }
    }
    return s;
}

FlyByRule readFlyBy(const JsonReader& r) {
    FlyByRule f;
    f.distance = r.number("distance", 0.0f, 100000.0f);
    f.side = r.choice("side", "right", {"left", "right"}) == "left" ? -1 : 1;
    f.out = r.number("out", f.out, 0.0f, 500.0f);
    f.up = r.number("up", f.up, 0.5f, 300.0f);
    f.hasLookAt = r.has("lookAt");
    if (f.hasLookAt)
        f.lookAt = r.vector3("lookAt", {-kTrackReach, -kTrackHeightReach, -kTrackReach},
                             {kTrackReach, kTrackHeightReach, kTrackReach});
    // Without its own value the target is the road point level with the camera's place on the lap.
    // It is read even when lookAt is given.
    f.targetDistance = r.number("targetDistance", f.distance, 0.0f, 100000.0f);
    f.duration = r.number("duration", f.duration, 1.0f, 10.0f);
    return f;
}

}  // namespace

TrackShape loadTrackShape(const std::string& file) {
    const nlohmann::json root = JsonReader::parseFile(file);
    const JsonReader r(root, file);
    TrackShape shape;
    shape.name = r.string("name");
    shape.themeName = r.string("theme");
    shape.skyName = r.string("sky", "");
    shape.theme = readTrackTheme(r);
    shape.sampleSpacing = r.number("sampleSpacing", shape.sampleSpacing, 0.5f, 10.0f);
    // Read before the scenery, whose offsets are checked against it.
    shape.vergeWidth = r.number("vergeWidth", shape.vergeWidth, 1.0f, 50.0f);
    shape.barrierHeight = r.number("barrierHeight", shape.barrierHeight, 0.3f, 5.0f);
    shape.barrierThickness = r.number("barrierThickness", shape.barrierThickness, 0.2f, 5.0f);
    shape.terrainMargin = r.number("terrainMargin", shape.terrainMargin, 100.0f, 5000.0f);
    shape.seed = static_cast<std::uint64_t>(r.integer("seed", 1, 0, 1 << 30));

    const JsonReader points = r.child("points");
    for (std::size_t i = 0; i < points.size(); ++i) {
        const JsonReader p = points.at(i);
        TrackPoint point;
        point.position = {p.number("x", -kTrackReach, kTrackReach),
                          p.number("y", 0.0f, -kTrackHeightReach, kTrackHeightReach),
                          p.number("z", -kTrackReach, kTrackReach)};
        point.width = p.number("width", 12.0f, 4.0f, 60.0f);
        point.banking = p.number("banking", 0.0f, -30.0f, 30.0f);
        shape.points.push_back(point);
    }
    // The spline takes four neighbouring points for each segment, and with fewer than 4 in the
    // loop some of them would be the same point.
    if (shape.points.size() < 4) points.fail("a closed track needs at least 4 points");
    for (std::size_t i = 0; i < shape.points.size(); ++i) {
        // The modulo also compares the last point with the first, since the track closes there.
        // Points under 1 m apart are refused.
        const vec3 a = shape.points[i].position, b = shape.points[(i + 1) % shape.points.size()].position;
        if (glm::length(b - a) < 1.0f) points.at(i).fail("lies on top of the next point");
    }
    if (r.has("scenery")) {
        const JsonReader scenery = r.child("scenery");
        for (std::size_t i = 0; i < scenery.size(); ++i) {
            shape.scenery.push_back(readScenery(scenery.at(i)));
            const SceneryPlacement& placed = shape.scenery.back();
            if (placed.rule == SceneryRule::OnWater && !shape.theme.water.enabled)
                scenery.at(i).failField("rule", "on_water needs the track's water");
            // Keeps inside items at least 0.5 m short of the verge's full width: a 5 m verge
            // allows up to 4.5 m, and the default offset of 3 m is refused on a 3 m verge.
            if (placed.inside && placed.offset > shape.vergeWidth - 0.5f)
                scenery.at(i).failField("offset", "must leave the item on the verge, inside the barrier");
        }
    }
    // Leaving the field out is allowed and keeps the list empty; once present, it must hold 2 to 5
    // shots.
    if (r.has("flyBys")) {
        const JsonReader shots = r.child("flyBys");
        if (shots.size() < 2 || shots.size() > 5) shots.fail("a fly-by has 2 to 5 shots");
        for (std::size_t i = 0; i < shots.size(); ++i)
            shape.flyBys.push_back(readFlyBy(shots.at(i)));
    }
    return shape;
}

}  // namespace content
