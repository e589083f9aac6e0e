/*
 * Turns a car's JSON data file into a CarShape. The loader parses the file once and hands out a
 * reader per block, with each cross-section going through the section helper. Range checks come
 * with each read, and rules that relate several values follow once those values are in. Sections
 * come before wheels because the wheel limits are taken from the first and last section. A broken
 * rule throws, so a shape is returned only when all checks have passed.
 */
#include "content/geometry/car_shape.h"

#include "content/geometry/json_reader.h"

namespace content {
namespace {

/// Metres from the car's origin that any of its body, cabin, wheels and seat may lie: a body's
/// sections already keep within this along its length.
constexpr float kCarReach = 5.0f;

// The three-argument `number` takes min and max with no fallback, so all six fields are required
// and CarSection's own defaults never stand in here.
CarSection readSection(const JsonReader& r) {
    CarSection s;
    s.z = r.number("z", -5.0f, 5.0f);
    s.halfWidth = r.number("halfWidth", 0.1f, 1.5f);
    s.sill = r.number("sill", 0.02f, 1.5f);
    s.belt = r.number("belt", 0.1f, 2.0f);
    s.top = r.number("top", 0.1f, 2.5f);
    s.topHalfWidth = r.number("topHalfWidth", 0.05f, 1.5f);
    // Both values can be in range and still clash: a sill at 0.45 needs a belt of 0.53, so 0.5 is
    // refused.
    if (s.belt < s.sill + 0.08f) r.fail("belt must be at least 0.08 m above the sill");
    if (s.top < s.belt) r.fail("top must not be below the belt");
    return s;
}

}  // namespace

CarShape loadCarShape(const std::string& file) {
    // The readers keep references into `root`, so it must stay alive until the last of them has
    // been used.
    const nlohmann::json root = JsonReader::parseFile(file);
    const JsonReader r(root, file);
    CarShape shape;
    shape.name = r.string("name");

    const JsonReader body = r.child("body");
    const JsonReader sections = body.child("sections");
    for (std::size_t i = 0; i < sections.size(); ++i)
        shape.sections.push_back(readSection(sections.at(i)));
    // This also guarantees that `front()` and `back()` exist for the wheel check below.
    if (shape.sections.size() < 3) sections.fail("a body needs at least 3 sections");
    // Compares each section with the one before it and blames the later one: z of -2.0 followed by
    // -1.96 fails, being only 0.04 m apart.
    for (std::size_t i = 1; i < shape.sections.size(); ++i)
        if (shape.sections[i].z <= shape.sections[i - 1].z + 0.05f)
            sections.at(i).fail("sections must be in ascending z, at least 0.05 m apart");
    // In the four-argument form the second argument is the fallback, so the defaults stay in
    // CarShape alone.
    shape.lowerRoundness = body.number("lowerRoundness", shape.lowerRoundness, 2.0f, 12.0f);
    shape.upperRoundness = body.number("upperRoundness", shape.upperRoundness, 1.5f, 12.0f);
    shape.flare = body.number("flare", shape.flare, 0.0f, 0.1f);
    shape.noseRounding = body.number("noseRounding", shape.noseRounding, 0.02f, 0.5f);
    shape.tailRounding = body.number("tailRounding", shape.tailRounding, 0.02f, 0.5f);
    shape.tailPanel = body.boolean("tailPanel", shape.tailPanel);
    const std::string lamps = body.choice("tailLamps", "pair", {"pair", "bar", "tall"});
    // `choice` lets only three words through, so the last arm can only mean "pair". A new layout
    // needs adding to the list and here.
    shape.tailLamps = lamps == "bar" ? TailLamps::Bar : lamps == "tall" ? TailLamps::Tall : TailLamps::Pair;
    shape.diffuser = body.boolean("diffuser", shape.diffuser);
    shape.archGap = body.number("archGap", shape.archGap, 0.02f, 0.2f);
    shape.archFlare = body.number("archFlare", shape.archFlare, 0.0f, 0.1f);

    const JsonReader cabin = body.child("cabin");
    shape.cabin.windscreenBase = cabin.number("windscreenBase", -kCarReach, kCarReach);
    shape.cabin.roofFront = cabin.number("roofFront", -kCarReach, kCarReach);
    shape.cabin.roofRear = cabin.number("roofRear", -kCarReach, kCarReach);
    shape.cabin.rearBase = cabin.number("rearBase", -kCarReach, kCarReach);
    shape.cabin.bPillar = cabin.number("bPillar", -kCarReach, kCarReach);
    const CarCabin& c = shape.cabin;
    if (!(c.rearBase < c.roofRear && c.roofRear < c.roofFront && c.roofFront < c.windscreenBase))
        cabin.fail("expected rearBase < roofRear < roofFront < windscreenBase");

    const JsonReader wheels = r.child("wheels");
    shape.wheels.frontZ = wheels.number("frontZ", -kCarReach, kCarReach);
    shape.wheels.rearZ = wheels.number("rearZ", -kCarReach, kCarReach);
    shape.wheels.halfTrack = wheels.number("halfTrack", 0.3f, 1.5f);
    shape.wheels.radius = wheels.number("radius", 0.15f, 0.6f);
    shape.wheels.width = wheels.number("width", 0.08f, 0.5f);
    if (shape.wheels.rearZ >= shape.wheels.frontZ) wheels.fail("rearZ must be behind frontZ");
    // Sections ascend in z, so `back()` is the nose and `front()` the tail. The axle positions are
    // compared, without the wheel radius.
    if (shape.wheels.frontZ >= shape.sections.back().z || shape.wheels.rearZ <= shape.sections.front().z)
        wheels.fail("the wheels must lie within the body's length");

    const JsonReader cockpit = r.child("cockpit");
    shape.seat = cockpit.vector3("seat", vec3(-kCarReach), vec3(kCarReach));
    shape.steering = cockpit.vector3("steering", vec3(-kCarReach), vec3(kCarReach));
    shape.steeringTilt = cockpit.number("steeringTilt", shape.steeringTilt, 0.0f, 80.0f);
    shape.eyeHeight = cockpit.number("eyeHeight", shape.eyeHeight, 0.4f, 1.2f);

    // Without this block the reader stands on an empty object, and both fields keep their
    // defaults: one pipe of radius 0.04.
    const JsonReader exhaust = r.optionalChild("exhaust");
    shape.exhausts = exhaust.integer("count", shape.exhausts, 1, 4);
    // The range 1..4 lets 3 through, so it is refused separately.
    if (shape.exhausts == 3) exhaust.failField("count", "must be 1, 2 or 4");
    shape.exhaustRadius = exhaust.number("radius", shape.exhaustRadius, 0.02f, 0.1f);

    // Only the presence of this block is checked; nothing from it goes into the shape. `contains`
    // must come first, because `[]` on a const object needs an existing key.
    if (!root.contains("handling") || !root["handling"].is_object()) r.fail("handling: expected an object");
    return shape;
}

}  // namespace content
