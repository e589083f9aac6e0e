/*
 * Turns a car's JSON file into a CarModel, with the shape from loadCarShape and the rest from the
 * "handling" object. readHandling starts from a default CarHandling and passes each field's
 * present value as the fallback, so a partial file changes only what it names. Numbers are read
 * with bounds, and values that depend on each other are compared once both are known.
 */
#include "content/cars/car_model.h"

#include "content/geometry/json_reader.h"

namespace content {

namespace {

/// Metres from the car's origin within which its centre of mass may lie.
constexpr float kCarReach = 5.0f;

Korvath::DriveType readDrive(const JsonReader& r, Korvath::DriveType fallback) {
    if (!r.has("drive")) return fallback;
    const std::string name = r.string("drive");
    if (name == "Front") return Korvath::DriveType::Front;
    if (name == "Rear") return Korvath::DriveType::Rear;
    if (name == "FrontRear") return Korvath::DriveType::FrontRear;
    if (name == "AllWheels") return Korvath::DriveType::AllWheels;
    // The match is exact, so "front" is refused. failField has to throw, since no value is
    // returned after it.
    r.failField("drive", "must be Front, Rear, FrontRear or AllWheels");
}

Korvath::NitroBoostPower readBoost(const JsonReader& r, Korvath::NitroBoostPower fallback) {
    if (!r.has("nitroBoost")) return fallback;
    const std::string name = r.string("nitroBoost");
    if (name == "X1") return Korvath::NitroBoostPower::X1;
    if (name == "X2") return Korvath::NitroBoostPower::X2;
    if (name == "X3") return Korvath::NitroBoostPower::X3;
    r.failField("nitroBoost", "must be X1, X2 or X3");
}

engine::WheelFrictionCurve readCurve(const JsonReader& r, engine::WheelFrictionCurve c) {
    c.extremumSlip = r.number("extremumSlip", c.extremumSlip, 0.01f, 10.0f);
    c.extremumValue = r.number("extremumValue", c.extremumValue, 0.01f, 5.0f);
    c.asymptoteSlip = r.number("asymptoteSlip", c.asymptoteSlip, 0.02f, 20.0f);
    c.asymptoteValue = r.number("asymptoteValue", c.asymptoteValue, 0.01f, 5.0f);
    c.stiffness = r.number("stiffness", c.stiffness, 0.0f, 10.0f);
    // Checked after merging, so a file's value can clash with a default: giving only extremumSlip
    // 1.0 for the sideways curve fails against its default asymptoteSlip of 0.9.
    if (c.asymptoteSlip <= c.extremumSlip) r.fail("asymptoteSlip must lie beyond extremumSlip");
    return c;
}

}  // namespace

CarHandling readHandling(const JsonReader& r) {
    CarHandling h;
    h.drive = readDrive(r, h.drive);
    h.mass = r.number("mass", h.mass, 300.0f, 5000.0f);
    if (r.has("centreOfMass")) h.centreOfMass = r.vector3("centreOfMass", vec3(-kCarReach), vec3(kCarReach));
    h.enginePower = r.number("enginePower", h.enginePower, 0.0f, 10000.0f);
    h.brakePower = r.number("brakePower", h.brakePower, 0.0f, 10000.0f);
    h.maxSpeed = r.number("maxSpeed", h.maxSpeed, 10.0f, 300.0f);
    h.maxSteer = r.number("maxSteer", h.maxSteer, 5.0f, 60.0f);
    h.steerSensibility = r.number("steerSensibility", h.steerSensibility, 0.1f, 50.0f);
    h.brakeFriction = r.number("brakeFriction", h.brakeFriction, 0.1f, 10.0f);
    h.handBrakeFriction = r.number("handBrakeFriction", h.handBrakeFriction, 0.05f, 5.0f);
    h.numberOfGears = r.integer("numberOfGears", h.numberOfGears, 1, 10);
    if (r.has("gearRatio")) {
        const JsonReader ratios = r.child("gearRatio");
        // Drops the default ratios, so the file's list replaces them whole and its first ratio
        // lands at index 1.
        h.gearRatio.assign(1, 0.0f);  // entry 0 is never read
        for (std::size_t i = 0; i < ratios.size(); ++i)
            h.gearRatio.push_back(ratios.numberAt(i, 0.05f, 20.0f));
    }
    // Waits until both fields are settled, as either may come from the defaults. numberOfGears 7
    // alone leaves the seven default entries, and 7 < 8 fails; surplus ratios pass.
    if (static_cast<int>(h.gearRatio.size()) < h.numberOfGears + 1)
        r.failField("gearRatio", "needs one ratio for every gear");
    h.nextGearSpeed = r.number("nextGearSpeed", h.nextGearSpeed, 10.0f, 400.0f);
    h.gearShiftDelay = r.number("gearShiftDelay", h.gearShiftDelay, 0.05f, 3.0f);
    const JsonReader suspension = r.optionalChild("suspension");
    h.suspensionDistance = suspension.number("distance", h.suspensionDistance, 0.02f, 1.0f);
    h.springFrequency = suspension.number("frequency", h.springFrequency, 0.3f, 10.0f);
    h.springDamping = suspension.number("damping", h.springDamping, 0.05f, 3.0f);
    h.springTarget = suspension.number("target", h.springTarget, 0.0f, 1.0f);
    h.forceHeight = r.number("forceHeight", h.forceHeight, 0.0f, 1.0f);
    h.wheelMass = r.number("wheelMass", h.wheelMass, 1.0f, 100.0f);
    if (r.has("forwardFriction"))
        h.forwardFriction = readCurve(r.child("forwardFriction"), h.forwardFriction);
    if (r.has("sidewaysFriction"))
        h.sidewaysFriction = readCurve(r.child("sidewaysFriction"), h.sidewaysFriction);
    // Overrides the stiffness of sidewaysFriction on the rear wheels when the car is built, so the
    // curve's own stiffness reaches the front pair only.
    h.rearSidewaysStiffness = r.number("rearSidewaysStiffness", h.rearSidewaysStiffness, 0.0f, 10.0f);
    h.nitroBoost = readBoost(r, h.nitroBoost);
    h.engineVolume = r.number("engineVolume", h.engineVolume, 0.0f, 1.0f);
    h.pitchMin = r.number("pitchMin", h.pitchMin, 0.1f, 3.0f);
    h.pitchMax = r.number("pitchMax", h.pitchMax, 0.1f, 3.0f);
    return h;
}

CarModel loadCarModel(const std::string& file) {
    CarModel model;
    // Kept because the engine sound is chosen by searching this path for one of carFileNames
    // followed by ".json"; no match means entry 0.
    model.file = file;
    model.shape = loadCarShape(file);
    const nlohmann::json json = JsonReader::parseFile(file);
    const JsonReader root(json, file);
    model.handling = readHandling(root.optionalChild("handling"));
    return model;
}

// The order matters beyond the garage: an index here is cast to the engine sound's kind, "rally"
// giving 3, so a reordered list changes the sounds.
const std::vector<std::string>& carFileNames() {
    static const std::vector<std::string> names{"hatchback", "coupe", "muscle", "rally", "gt", "hypercar"};
    return names;
}

}  // namespace content
