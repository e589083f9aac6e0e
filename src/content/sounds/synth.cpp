/*
 * Supplies sample-level steps for building sounds: seeded noise, a resonant filter, level scaling
 * and end fades. The low-pass and high-pass loop helpers both go through filterLoop, which runs
 * one Svf twice over the same samples. The filter types carry state from sample to sample; the
 * free functions keep none between calls.
 */
#include "content/sounds/synth.h"

#include "engine/core/maths.h"

#include <algorithm>

namespace content::sounds {

// Rounds to the nearest frame: 0.01 s gives 441. A negative time gives a negative count, which
// whiteNoise turns into an empty buffer.
int toFrames(float seconds) {
    return static_cast<int>(std::lround(seconds * static_cast<float>(kSampleRate)));
}

std::uint64_t soundSeed(std::uint64_t bankSeed, std::uint64_t sound) {
    // splitmix64 finaliser over the pair: nearby seeds and sound numbers give unrelated streams.
    std::uint64_t z =
        bankSeed * 0x9E3779B97F4A7C15ull + sound * 0xBF58476D1CE4E5B9ull + 0x94D049BB133111EBull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

std::vector<float> whiteNoise(int frames, engine::Random& random) {
    std::vector<float> out(static_cast<std::size_t>(std::max(frames, 0)));
    for (float& v : out)
        v = random.range(-1.0f, 1.0f);
    return out;
}

void Svf::tune(float cutoff, float q) {
    // Holds the cutoff between 5 Hz and 19845 Hz, since the tangent below shoots up as the cutoff
    // nears half the sample rate.
    float nyquistSafe = std::clamp(cutoff, 5.0f, 0.45f * static_cast<float>(kSampleRate));
    float g = std::tan(engine::kPi * nyquistSafe / static_cast<float>(kSampleRate));
    k_ = 1.0f / std::max(q, 0.05f);
    a1_ = 1.0f / (1.0f + g * (g + k_));
    a2_ = g * a1_;
    a3_ = g * a2_;
}

Svf::Out Svf::step(float x) {
    float v3 = x - ic2_;
    float v1 = a1_ * ic1_ + a2_ * v3;
    float v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
    // Each integrator carries twice its new output less its old state, so the samples must be fed
    // in order, once each.
    ic1_ = 2.0f * v1 - ic1_;
    ic2_ = 2.0f * v2 - ic2_;
    return {v2, v1, x - k_ * v1 - v2};
}

OnePole::OnePole(float cutoff)
    : a(1.0f - std::exp(-2.0f * engine::kPi * cutoff / static_cast<float>(kSampleRate))) {}

namespace {
float pick(const Svf::Out& o, Band band) {
    switch (band) {
        case Band::Low:
            return o.low;
        case Band::Band:
            return o.band;
        case Band::High:
            return o.high;
    }
    return o.low;
}
}  // namespace

void filterLoop(std::span<float> loop, Svf filter, Band band) {
    for (float x : loop)
        filter.step(x);
    for (float& x : loop)
        x = pick(filter.step(x), band);
}

void lowPassLoop(std::span<float> loop, float cutoff) {
    filterLoop(loop, Svf(cutoff, 0.707f), Band::Low);
}

void highPassLoop(std::span<float> loop, float cutoff) {
    filterLoop(loop, Svf(cutoff, 0.707f), Band::High);
}

float peakOf(std::span<const float> samples) {
    float peak = 0.0f;
    for (float v : samples)
        peak = std::max(peak, std::abs(v));
    return peak;
}

void normalise(std::span<float> samples, float peak) {
    float now = peakOf(samples);
    // Silence and an empty span stop here, before a division by zero.
    if (now <= 0.0f) return;
    float scale = peak / now;
    for (float& v : samples)
        v *= scale;
}

void fadeEnds(std::span<float> sound, float fadeIn, float fadeOut) {
    auto n = static_cast<int>(sound.size());
    // Each fade is cut to the sound's length. A fade-in of four frames has gains 0, 0.25, 0.5 and
    // 0.75; a fade of zero frames skips its loop, so nothing divides by zero.
    int in = std::min(toFrames(fadeIn), n), out = std::min(toFrames(fadeOut), n);
    for (int i = 0; i < in; ++i)
        sound[static_cast<std::size_t>(i)] *= static_cast<float>(i) / static_cast<float>(in);
    for (int i = 0; i < out; ++i)
        sound[static_cast<std::size_t>(n - 1 - i)] *= static_cast<float>(i) / static_cast<float>(out);
}

}  // namespace content::sounds
