#pragma once

#include "content/sounds/synth.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace content::sounds {

/// The six engines, one for each car.
enum class EngineKind : std::uint8_t { Hatchback, Coupe, Muscle, Rally, Gt, Hypercar };
inline constexpr int kEngineKindCount = 6;

/// What makes one engine sound like itself. The loop plays this engine at `rpm`; the car's voice
/// pitches it at run time (pitch 1 is `rpm`, pitch 2 twice that).
struct EngineCharacter {
    std::string_view name;       ///< Used in clip names and car data files: "hatchback", ...
    int cylinders = 4;           ///< Four-stroke: each fires once every two crank turns.
    float rpm = 4000.0f;         ///< At pitch 1; rounded so one firing cycle is a whole number of Hz.
    float pulseHz = 600.0f;      ///< Ring of the exhaust pulse, Hz.
    float pulseDecay = 0.004f;   ///< Seconds for the ring to fall to 1/e.
    float thump = 0.5f;          ///< Weight of the plain pressure pulse against the ring.
    float unevenness = 0.0f;     ///< 0..1: spread of strength and timing between cylinders (burble).
    float tone = 0.2f;           ///< Weight of pure firing-order harmonics (smoothness).
    float toneTilt = 0.5f;       ///< Each further harmonic of the tone is this times the last.
    float noise = 0.15f;         ///< Combustion and intake noise, gated by the firings.
    float noiseHz = 1500.0f;     ///< Centre of that noise, Hz.
    float drive = 1.5f;          ///< Saturation before the muffler: more is buzzier.
    float brightness = 3000.0f;  ///< Muffler low-pass, Hz.
    float whistleHz = 0.0f;      ///< Turbo whistle, Hz; 0 for none.
    float whistle = 0.0f;        ///< Its level.

    /// The loop's actual speed: rpm snapped to whole-Hz firing cycles.
    float loopRpm() const;
    /// Firings a second at pitch 1.
    float firingHz() const { return loopRpm() / 60.0f * static_cast<float>(cylinders) / 2.0f; }
};

const EngineCharacter& engineCharacter(EngineKind kind);
/// The engine called `name` ("muscle"), if there is one.
std::optional<EngineKind> engineKindNamed(std::string_view name);

inline constexpr float kEngineLoopSeconds = 1.0f;

/// One second of the engine running steadily at its rpm, mono, made to loop.
Pcm synthesiseEngine(const EngineCharacter& character, std::uint64_t seed);

}  // namespace content::sounds
