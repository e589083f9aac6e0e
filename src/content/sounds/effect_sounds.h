#pragma once

#include "content/sounds/synth.h"

#include <cstdint>

namespace content::sounds {

inline constexpr float kCountdownBeepHz = 880.0f;  ///< A5, each count
inline constexpr float kGoBeepHz = 1760.0f;        ///< An octave up for the start
inline constexpr int kImpactVariants = 4;

// Car and interface sounds, mono, each a pure function of its seed. Loops wrap seamlessly; the
// others start and end at rest.

/// A short mechanical click and clunk of the gear lever.
Pcm gearClick(std::uint64_t seed);
/// A body hit: thump, crunch and a metallic ring; variants differ in weight and ring.
Pcm impact(int variant, std::uint64_t seed);
/// Tyres at the limit on tarmac: a wavering squeal over hiss. Loop.
Pcm tyreSquealLoop(std::uint64_t seed);
/// Tyres on grass and gravel: low rumble with grit. Loop.
Pcm offRoadLoop(std::uint64_t seed);
/// An exhaust pop with a crackle after it.
Pcm backfire(std::uint64_t seed);
/// Nitro burning: a rushing, slowly swirling whoosh. Loop.
Pcm nitroLoop(std::uint64_t seed);
/// A clean sine beep with soft edges.
Pcm beep(std::string name, float hertz, float seconds);
/// A dry tick for buttons.
Pcm uiClick(std::uint64_t seed);

}  // namespace content::sounds
