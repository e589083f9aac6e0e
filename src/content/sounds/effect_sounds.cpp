/*
 * Synthesises the game's short effects and loops as sample buffers from sines, falling tones and
 * filtered noise. The helpers add layers into a shared buffer, and oneShot or loopOf then finishes
 * it with fades or a loop-friendly filter and sets the peak level. Noise and variation come from a
 * generator seeded by the caller, so the order of random draws is part of each sound: moving or
 * adding a layer changes the ones after it. Loops are built from parts that repeat exactly over
 * the buffer, so the end meets the start.
 */
#include "content/sounds/effect_sounds.h"

#include "engine/core/maths.h"

#include <algorithm>
#include <vector>

namespace content::sounds {
namespace {

using engine::kPi;
using engine::Random;

// Converts a frame index to seconds.
float timeOf(int n) {
    return static_cast<float>(n) / static_cast<float>(kSampleRate);
}

/// A decaying sine partial added into a sound: hertz, level, decay seconds, start seconds.
void addPartial(std::vector<float>& out, float hertz, float level, float decay, float start = 0.0f) {
    // A start beyond the end of the buffer adds nothing, and a tail longer than the buffer is cut
    // off.
    for (int n = toFrames(start); n < static_cast<int>(out.size()); ++n) {
        float t = timeOf(n) - start;
        out[static_cast<std::size_t>(n)] += level * std::exp(-t / decay) * std::sin(2.0f * kPi * hertz * t);
    }
}

/// A burst of filtered noise: level, decay seconds, start seconds, filter.
void addNoiseBurst(std::vector<float>& out, Random& random, float level, float decay, float start, Svf filter,
                   Band band) {
    // The filter is a by-value copy, so its state is not carried into another burst. The generator
    // is shared, and one number is drawn for each frame from the start to the buffer's end, even
    // after the burst has died away.
    for (int n = toFrames(start); n < static_cast<int>(out.size()); ++n) {
        float t = timeOf(n) - start;
        float x = random.range(-1.0f, 1.0f);
        Svf::Out o = filter.step(x);
        float y = band == Band::Low ? o.low : band == Band::Band ? o.band : o.high;
        out[static_cast<std::size_t>(n)] += level * std::exp(-t / decay) * y;
    }
}

/// A sine that falls in pitch, for thumps and booms: from, to Hz over the decay.
void addDrop(std::vector<float>& out, float from, float to, float level, float decay, float start = 0.0f) {
    float phase = 0.0f;
    for (int n = toFrames(start); n < static_cast<int>(out.size()); ++n) {
        float t = timeOf(n) - start;
        float hz = to + (from - to) * std::exp(-t / (0.5f * decay));
        // The phase is summed step by step because the pitch keeps changing; multiplying the
        // current pitch by t would give the wrong frequency. For a drop from 260 to 150 Hz with a
        // decay of 0.012 s, the pitch is near 165 Hz after 0.012 s.
        phase += 2.0f * kPi * hz / static_cast<float>(kSampleRate);
        out[static_cast<std::size_t>(n)] += level * std::exp(-t / decay) * std::sin(phase);
    }
}

Pcm oneShot(std::string name, std::vector<float> samples, float peak) {
    // Very short fades bring both ends to silence and prevent clicks. They come before the
    // normalising, so the peak is measured on the final shape.
    fadeEnds(samples, 0.0005f, 0.01f);
    normalise(samples, peak);
    return {.name = std::move(name), .samples = std::move(samples)};
}

Pcm loopOf(std::string name, std::vector<float> samples, float peak) {
    // Removes any constant offset and inaudible rumble that would use up level. There are no fades
    // here, as they would be heard as a dip on every repeat.
    highPassLoop(samples, 20.0f);
    normalise(samples, peak);
    return {.name = std::move(name), .samples = std::move(samples), .loop = true};
}

/// Periodic sine at a whole number of turns per loop of `frames` samples.
float loopSine(int n, long turns, int frames) {
    // Taking the remainder in whole numbers keeps the angle within one turn, so precision does not
    // drift along the loop, and frame `frames` would give exactly the value of frame 0.
    return std::sin(2.0f * kPi * static_cast<float>(n * turns % frames) / static_cast<float>(frames));
}

}  // namespace

Pcm gearClick(std::uint64_t seed) {
    Random random(seed);
    std::vector<float> out(static_cast<std::size_t>(toFrames(0.09f)));
    addNoiseBurst(out, random, 0.6f, 0.002f, 0.0f, Svf(3500.0f, 1.5f), Band::Band);
    addPartial(out, 2150.0f, 0.35f, 0.006f);
    addPartial(out, 3730.0f, 0.2f, 0.004f);
    // The lever lands in the gate a moment later.
    addDrop(out, 260.0f, 150.0f, 0.5f, 0.012f, 0.028f);
    addNoiseBurst(out, random, 0.25f, 0.004f, 0.028f, Svf(1200.0f, 1.0f), Band::Band);
    return oneShot("gear_click", std::move(out), 0.7f);
}

Pcm impact(int variant, std::uint64_t seed) {
    Random random(seed);
    // Heavier variants thump lower and ring longer.
    float weight = static_cast<float>(variant % kImpactVariants) / static_cast<float>(kImpactVariants - 1);
    std::vector<float> out(static_cast<std::size_t>(toFrames(0.55f + 0.25f * weight)));
    // The lightest variant starts between 140 and 180 Hz, the heaviest between 90 and 130. Both
    // fall towards 45 Hz.
    addDrop(out, random.range(140.0f, 180.0f) - 50.0f * weight, 45.0f, 1.0f, 0.06f + 0.05f * weight);
    addNoiseBurst(out, random, 0.9f, 0.03f + 0.02f * weight, 0.0f, Svf(random.range(1500.0f, 3000.0f), 0.8f),
                  Band::Low);
    // Panel ring: inharmonic partials of a struck plate.
    float base = random.range(420.0f, 700.0f) * (1.0f - 0.3f * weight);
    // Higher partials are quieter, 0.12 at ratio 1 but about 0.03 at 3.91, and a random shift of
    // up to 2% keeps the ring from sounding the same for every seed.
    for (float ratio : {1.0f, 1.59f, 2.14f, 2.65f, 3.91f})
        addPartial(out, base * ratio * random.range(0.98f, 1.02f), 0.12f / ratio, 0.08f + 0.12f * weight);
    // Debris: a few late ticks.
    for (int i = 0; i < 3 + variant; ++i)
        addNoiseBurst(out, random, 0.2f, 0.003f, random.range(0.04f, 0.3f), Svf(4000.0f, 2.0f), Band::Band);
    return oneShot("impact_" + std::to_string(variant), std::move(out), 0.9f);
}

Pcm tyreSquealLoop(std::uint64_t seed) {
    Random random(seed);
    const int frames = toFrames(2.0f);
    std::vector<float> out(static_cast<std::size_t>(frames));
    // The squeal wavers around its pitch; frequency f0 + d sin(2 pi k t / T) has the closed-form
    // phase below, which comes back to its start after T when f0 T is whole.
    const float seconds = timeOf(frames);
    // Rounds the pitch to a whole number of turns per loop. Over two seconds, 1000.3 Hz makes
    // 2000.6 turns, which becomes 2001, or 1000.5 Hz.
    const float f0 = std::round(random.range(950.0f, 1150.0f) * seconds) / seconds;
    const float depth = 35.0f;
    const float wobbles = 3.0f;
    for (int n = 0; n < frames; ++n) {
        float t = timeOf(n);
        float wobble = 2.0f * kPi * wobbles * t / seconds;
        float turns = f0 * t - depth * seconds / (2.0f * kPi * wobbles) * std::cos(wobble);
        // Keeps just the fraction of a turn, since the sine of a very large float angle loses
        // precision.
        turns -= std::floor(turns);
        float s = std::sin(2.0f * kPi * turns);
        float level = 0.8f + 0.2f * loopSine(n, 5, frames);
        // The cubed term adds a third harmonic, which gives the squeal a harder edge than a pure
        // sine.
        out[static_cast<std::size_t>(n)] = level * (s + 0.25f * s * s * s);
    }
    std::vector<float> hiss = whiteNoise(frames, random);
    filterLoop(hiss, Svf(2600.0f, 0.9f), Band::Band);
    for (int n = 0; n < frames; ++n)
        out[static_cast<std::size_t>(n)] += 0.5f * hiss[static_cast<std::size_t>(n)];
    return loopOf("tyre_squeal", std::move(out), 0.7f);
}

Pcm offRoadLoop(std::uint64_t seed) {
    Random random(seed);
    const int frames = toFrames(2.0f);
    std::vector<float> rumble = whiteNoise(frames, random);
    lowPassLoop(rumble, 140.0f);
    // Rumble and grit are brought to the same peak first, so the mixing factors below set their
    // true balance.
    normalise(rumble, 1.0f);
    std::vector<float> grit = whiteNoise(frames, random);
    // Sparse stones: keep only the loudest few percent of the noise.
    for (float& g : grit)
        g = std::abs(g) > 0.97f ? g : 0.0f;
    filterLoop(grit, Svf(1800.0f, 1.5f), Band::Band);
    normalise(grit, 1.0f);
    std::vector<float> out(static_cast<std::size_t>(frames));
    for (int n = 0; n < frames; ++n) {
        auto i = static_cast<std::size_t>(n);
        // Swings between 0.5 and 1, three times per loop.
        float swell = 0.75f + 0.25f * loopSine(n, 3, frames);
        out[i] = swell * rumble[i] + 0.35f * grit[i];
    }
    return loopOf("off_road", std::move(out), 0.75f);
}

Pcm backfire(std::uint64_t seed) {
    Random random(seed);
    std::vector<float> out(static_cast<std::size_t>(toFrames(0.4f)));
    addDrop(out, 180.0f, 55.0f, 1.0f, 0.05f);
    addNoiseBurst(out, random, 1.2f, 0.025f, 0.0f, Svf(1400.0f, 0.7f), Band::Low);
    for (int i = 0; i < 4; ++i) {
        // The slots are 50 ms apart with up to 30 ms of jitter, so the crackles begin at 50 to 80
        // ms, 100 to 130 ms and so on, and stay in order.
        float at = 0.05f + 0.05f * static_cast<float>(i) + random.range(0.0f, 0.03f);
        addNoiseBurst(out, random, random.range(0.3f, 0.6f), 0.004f, at, Svf(2200.0f, 1.0f), Band::Band);
    }
    // Saturates the finished mix, not the separate layers, so the boom and crackles are squeezed
    // together. The peak is set afterwards.
    for (float& v : out)
        v = saturate(v, 1.5f);
    return oneShot("backfire", std::move(out), 0.9f);
}

Pcm nitroLoop(std::uint64_t seed) {
    Random random(seed);
    const int frames = toFrames(2.0f);
    std::vector<float> noise = whiteNoise(frames, random);
    // A band that sweeps slowly up and down: modulated filter run twice over the loop, since its
    // modulation is periodic in the loop too.
    Svf swirl(1000.0f, 2.0f);
    std::vector<float> out(static_cast<std::size_t>(frames));
    // The first pass only settles the filter, and its output is overwritten by the second. A
    // single pass would start from an empty filter and leave a jump at the seam.
    for (int pass = 0; pass < 2; ++pass) {
        for (int n = 0; n < frames; ++n) {
            // The exponent stays within 1.1 octaves either way, so the centre moves between
            // roughly 650 and 3000 Hz. Whole turn counts of 2 and 5 bring it back to its start at
            // the loop's end.
            float centre = 1400.0f * std::exp2(0.8f * loopSine(n, 2, frames) + 0.3f * loopSine(n, 5, frames));
            swirl.tune(centre, 2.0f);
            out[static_cast<std::size_t>(n)] = swirl.step(noise[static_cast<std::size_t>(n)]).band;
        }
    }
    std::vector<float> hiss = noise;
    highPassLoop(hiss, 5000.0f);
    for (int n = 0; n < frames; ++n)
        out[static_cast<std::size_t>(n)] += 0.15f * hiss[static_cast<std::size_t>(n)];
    return loopOf("nitro", std::move(out), 0.7f);
}

// A sine with a faint second harmonic. It applies its own fades, 5 ms in and 30 ms out, because a
// steady tone would click with the shorter ones in oneShot.
Pcm beep(std::string name, float hertz, float seconds) {
    std::vector<float> out(static_cast<std::size_t>(toFrames(seconds)));
    for (int n = 0; n < static_cast<int>(out.size()); ++n) {
        float t = timeOf(n);
        float s = std::sin(2.0f * kPi * hertz * t);
        out[static_cast<std::size_t>(n)] = s + 0.08f * std::sin(4.0f * kPi * hertz * t);
    }
    fadeEnds(out, 0.005f, 0.03f);
    normalise(out, 0.6f);
    return {.name = std::move(name), .samples = std::move(out)};
}

// Just 30 ms long: a bright partial for the tap, with a brief high-passed noise burst on its
// attack.
Pcm uiClick(std::uint64_t seed) {
    Random random(seed);
    std::vector<float> out(static_cast<std::size_t>(toFrames(0.03f)));
    addPartial(out, 2600.0f, 0.6f, 0.003f);
    addNoiseBurst(out, random, 0.3f, 0.0015f, 0.0f, Svf(5000.0f, 1.0f), Band::High);
    return oneShot("ui_click", std::move(out), 0.5f);
}

}  // namespace content::sounds
