#pragma once

#include "engine/core/random.h"

#include <cmath>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace content::sounds {

inline constexpr int kSampleRate = 44100;  ///< Hz, every synthesised sound

/// One synthesised sound as plain samples, ready to become a clip on any device.
struct Pcm {
    std::string name;
    std::vector<float> samples;  ///< -1..1, interleaved left/right when stereo
    int channels = 1;
    int sampleRate = kSampleRate;
    bool loop = false;  ///< Made to wrap: the last sample flows into the first.

    int frames() const { return static_cast<int>(samples.size()) / channels; }
    float seconds() const { return static_cast<float>(frames()) / static_cast<float>(sampleRate); }
};

/// Seconds to a whole number of samples.
int toFrames(float seconds);

/// A seed of its own for each sound, so one sound does not change when another is added.
std::uint64_t soundSeed(std::uint64_t bankSeed, std::uint64_t sound);

/// White noise in -1..1.
std::vector<float> whiteNoise(int frames, engine::Random& random);

/// Resonant state-variable filter in trapezoidal form (Zavalishin, "The Art of VA Filter
/// Design", ch. 4): stable at any cutoff and under modulation. Cutoff in Hz, q about 0.5..20.
class Svf {
  public:
    Svf(float cutoff, float q) { tune(cutoff, q); }
    void tune(float cutoff, float q);

    struct Out {
        float low, band, high;
    };
    Out step(float x);

  private:
    float k_ = 1.4f, a1_ = 0.0f, a2_ = 0.0f, a3_ = 0.0f;
    float ic1_ = 0.0f, ic2_ = 0.0f;
};

/// One-pole low-pass, cutoff in Hz.
struct OnePole {
    explicit OnePole(float cutoff);
    float step(float x) {
        y += a * (x - y);
        return y;
    }
    float a;
    float y = 0.0f;
};

enum class Band { Low, Band, High };

/// Filters a loop as if it had always been playing: one pass warms the filter's state on the
/// loop itself, the second writes, so the output wraps with no seam.
void filterLoop(std::span<float> loop, Svf filter, Band band);
void lowPassLoop(std::span<float> loop, float cutoff);
/// Removes the mean and the slow drift below the cutoff, again as a wrapping loop.
void highPassLoop(std::span<float> loop, float cutoff);

/// Scales so the largest magnitude is `peak` (silence stays silent).
void normalise(std::span<float> samples, float peak);
float peakOf(std::span<const float> samples);

/// Soft saturation: linear for small signals, bends louder ones toward +-1 (drive > 0).
inline float saturate(float x, float drive) {
    return std::tanh(x * drive) / drive;
}

/// Short fades at both ends of a one-shot so it starts and ends at rest (seconds).
void fadeEnds(std::span<float> sound, float fadeIn, float fadeOut);

}  // namespace content::sounds
