#pragma once

#include "content/sounds/synth.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace content::sounds {

/// A chord of the progression: root as semitones above A, and its quality.
struct Chord {
    int root = 0;
    bool minor = false;
    bool seventh = false;
};

/// A piece of background music: tempo, harmony and how busy the band is.
struct MusicStyle {
    std::string_view name;
    float bpm = 100.0f;
    int bars = 8;                   ///< Four beats each; the loop is exactly this long.
    std::span<const Chord> chords;  ///< One chord every two bars, repeated as needed.
    int bassNotesPerBeat = 1;
    bool backbeat = false;  ///< Snare on beats two and four.
    bool kickEveryBeat = false;
    float arpeggio = 0.0f;  ///< Level of plucked chord tones on eighths.
};

const MusicStyle& garageMusicStyle();
const MusicStyle& raceMusicStyle();

/// Length in seconds of a style's loop.
float musicLoopSeconds(const MusicStyle& style);

/// Soft pad, bass and drums; stereo, seamless: notes still sounding at the end ring on into
/// the start.
Pcm synthesiseMusic(const MusicStyle& style, std::uint64_t seed);

}  // namespace content::sounds
