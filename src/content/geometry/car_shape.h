#pragma once

#include <string>
#include <vector>

#include "content/geometry/mesh_data.h"

namespace content {

/// One cross-section of a car body at a distance z along the car (metres, +z forward, origin on
/// the ground under the middle of the car). Below `belt` the section is a rounded box from the
/// sill up; above it the greenhouse narrows to `topHalfWidth` at height `top`. Where there is
/// no cabin (bonnet, boot) `top` sits just above `belt`.
struct CarSection {
    float z = 0;
    float halfWidth = 0.8f;     // at the belt line
    float sill = 0.3f;          // underside height
    float belt = 0.8f;          // shoulder line height
    float top = 1.3f;           // roof, bonnet or deck height on the centre line
    float topHalfWidth = 0.6f;  // half width where the greenhouse meets the roof
};

/// Where the glass starts and ends along the car (z, metres).
struct CarCabin {
    float windscreenBase = 0.8f;
    float roofFront = 0.1f;
    float roofRear = -0.9f;
    float rearBase = -1.4f;
    float bPillar = -0.4f;
};

struct CarWheels {
    float frontZ = 1.3f;
    float rearZ = -1.3f;
    float halfTrack = 0.75f;  // lateral distance from the centre line to a tyre's middle
    float radius = 0.32f;
    float width = 0.22f;
};

/// How the tail lamps are laid out: a cluster each side; the clusters joined by a thin light bar
/// across the tail; or tall narrow clusters up the corners, beside a hatch.
enum class TailLamps { Pair, Bar, Tall };

/// The geometry of one car, loaded from its data file.
struct CarShape {
    std::string name;
    std::vector<CarSection> sections;  // ascending z, rear first
    float lowerRoundness = 4.0f;       // superellipse exponent of the lower body: 2 round, 8 boxy
    float upperRoundness = 2.5f;       // same for the greenhouse
    float flare = 0.02f;               // outward bulge of the flanks at mid height, metres
    float noseRounding = 0.15f;        // length over which the nose rounds off, metres
    float tailRounding = 0.1f;
    /// The tail ends in a flat panel whose edge rolls over `tailRounding` metres, rather than
    /// rounding off over much of its width.
    bool tailPanel = false;
    TailLamps tailLamps = TailLamps::Pair;
    bool diffuser = false;     // a finned diffuser under the rear bumper, in place of a plain valance
    float archGap = 0.05f;     // clearance between tyre and arch, metres
    float archFlare = 0.025f;  // lip of the arch, metres outward
    CarCabin cabin;
    CarWheels wheels;
    vec3 seat{0.36f, 0.35f, -0.3f};      // driver's hip point; the passenger seat is mirrored in x
    vec3 steering{0.36f, 0.85f, 0.25f};  // steering wheel hub
    float steeringTilt = 25.0f;          // degrees back from vertical
    float eyeHeight = 0.8f;              // the driver's eye above the hip point, metres
    int exhausts = 1;                    // 1, 2 (one each side) or 4 (two pairs)
    float exhaustRadius = 0.04f;

    float length() const { return sections.back().z - sections.front().z; }
    /// The driver's eye, where the dashboard camera sits.
    vec3 eye() const { return seat + vec3(0.0f, eyeHeight, -0.02f); }
};

/// Reads a car's data file; a file that cannot be used throws AssetError.
CarShape loadCarShape(const std::string& file);

}  // namespace content
