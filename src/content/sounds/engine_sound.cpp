#include "content/sounds/engine_sound.h"

#include "engine/core/maths.h"

#include <algorithm>
#include <vector>

namespace content::sounds {
namespace {

// Characters, from a small buzzy four to a high-revving ten.
constexpr std::array<EngineCharacter, kEngineKindCount> kCharacters{{
    // Hatchback: small four, thin and buzzy, rings high and clips hard.
    {.name = "hatchback",
     .cylinders = 4,
     .rpm = 4200.0f,
     .pulseHz = 900.0f,
     .pulseDecay = 0.003f,
     .thump = 0.5f,
     .unevenness = 0.08f,
     .tone = 0.15f,
     .toneTilt = 0.75f,
     .noise = 0.2f,
     .noiseHz = 2500.0f,
     .drive = 3.5f,
     .brightness = 4500.0f},
    // Coupe: straight six, round and smooth.
    {.name = "coupe",
     .cylinders = 6,
     .rpm = 3600.0f,
     .pulseHz = 450.0f,
     .pulseDecay = 0.005f,
     .thump = 0.6f,
     .unevenness = 0.03f,
     .tone = 0.5f,
     .toneTilt = 0.5f,
     .noise = 0.08f,
     .noiseHz = 1200.0f,
     .drive = 1.2f,
     .brightness = 2200.0f},
    // Muscle: cross-plane V8, uneven firing gives the burble at half crank speed.
    {.name = "muscle",
     .cylinders = 8,
     .rpm = 2880.0f,
     .pulseHz = 160.0f,
     .pulseDecay = 0.009f,
     .thump = 0.9f,
     .unevenness = 0.7f,
     .tone = 0.2f,
     .toneTilt = 0.4f,
     .noise = 0.12f,
     .noiseHz = 500.0f,
     .drive = 2.2f,
     .brightness = 1100.0f},
    // Rally: turbo four, gravelly with a whistle on top.
    {.name = "rally",
     .cylinders = 4,
     .rpm = 4800.0f,
     .pulseHz = 650.0f,
     .pulseDecay = 0.004f,
     .thump = 0.6f,
     .unevenness = 0.15f,
     .tone = 0.2f,
     .toneTilt = 0.6f,
     .noise = 0.35f,
     .noiseHz = 1800.0f,
     .drive = 2.5f,
     .brightness = 3200.0f,
     .whistleHz = 3350.0f,
     .whistle = 0.05f},
    // GT: V12, dense firing blends into a smooth hum.
    {.name = "gt",
     .cylinders = 12,
     .rpm = 3600.0f,
     .pulseHz = 700.0f,
     .pulseDecay = 0.003f,
     .thump = 0.5f,
     .unevenness = 0.02f,
     .tone = 0.6f,
     .toneTilt = 0.55f,
     .noise = 0.06f,
     .noiseHz = 2000.0f,
     .drive = 1.3f,
     .brightness = 3000.0f},
    // Hypercar: flat-plane ten at high revs, a bright shriek.
    {.name = "hypercar",
     .cylinders = 10,
     .rpm = 6000.0f,
     .pulseHz = 2400.0f,
     .pulseDecay = 0.0015f,
     .thump = 0.35f,
     .unevenness = 0.04f,
     .tone = 0.5f,
     .toneTilt = 0.8f,
     .noise = 0.1f,
     .noiseHz = 4000.0f,
     .drive = 2.8f,
     .brightness = 9000.0f},
}};

/// Whole firing cycles (two crank turns) a second, so the loop holds an exact number of them.
int cycleHz(const EngineCharacter& c) {
    return std::max(1, static_cast<int>(std::lround(c.rpm / 120.0f)));
}

/// One cylinder's firing: when in the cycle (0..1) and how hard.
struct Firing {
    float at;
    float strength;
};

std::vector<Firing> firingOrder(const EngineCharacter& c, engine::Random& random) {
    std::vector<Firing> firings;
    for (int i = 0; i < c.cylinders; ++i) {
        float spacing = 1.0f / static_cast<float>(c.cylinders);
        float late = c.unevenness * random.range(-0.3f, 0.3f) * spacing;
        float strength = 1.0f - c.unevenness * random.range(0.0f, 0.6f);
        firings.push_back({static_cast<float>(i) * spacing + late, strength});
    }
    return firings;
}

/// Pressure at the tailpipe `age` seconds after one firing.
float pulse(const EngineCharacter& c, float age) {
    if (age < 0.0f) return 0.0f;
    constexpr float kRise = 0.0003f;  // seconds: the valve opening is quick but not a step
    float onset = 1.0f - std::exp(-age / kRise);
    float ring = std::exp(-age / c.pulseDecay) * std::sin(2.0f * engine::kPi * c.pulseHz * age);
    float thump = std::exp(-age / (2.5f * c.pulseDecay));
    return onset * (c.thump * thump + (1.0f - c.thump) * ring);
}

/// Sum of every cylinder's pulse at a point of the cycle, with the tails of the cycle before.
float firingsAt(const EngineCharacter& c, const std::vector<Firing>& firings, float cyclePhase,
                float cycleSeconds, float (*shape)(const EngineCharacter&, float)) {
    float sum = 0.0f;
    for (const Firing& f : firings) {
        float since = cyclePhase - f.at;
        since -= std::floor(since);
        sum += f.strength * (shape(c, since * cycleSeconds) + shape(c, (since + 1.0f) * cycleSeconds));
    }
    return sum;
}

/// Envelope of the combustion noise: a burst at each firing.
float noiseGate(const EngineCharacter& c, float age) {
    return std::exp(-age / (1.5f * c.pulseDecay + 0.002f));
}

}  // namespace

float EngineCharacter::loopRpm() const {
    return static_cast<float>(cycleHz(*this)) * 120.0f;
}

const EngineCharacter& engineCharacter(EngineKind kind) {
    return kCharacters[static_cast<std::size_t>(kind)];
}

std::optional<EngineKind> engineKindNamed(std::string_view name) {
    for (std::size_t i = 0; i < kCharacters.size(); ++i)
        if (kCharacters[i].name == name) return static_cast<EngineKind>(i);
    return std::nullopt;
}

Pcm synthesiseEngine(const EngineCharacter& c, std::uint64_t seed) {
    engine::Random random(seed);
    const int frames = toFrames(kEngineLoopSeconds);
    const float cycleSeconds = 1.0f / static_cast<float>(cycleHz(c));
    const auto cycles = std::lround(static_cast<float>(cycleHz(c)) * kEngineLoopSeconds);
    // Every periodic part repeats a whole number of times in the loop: the firing cycle by its
    // snapped rate, the tone at multiples of it, the whistle at a whole number of Hz.
    std::vector<Firing> firings = firingOrder(c, random);

    std::vector<float> noise = whiteNoise(frames, random);
    filterLoop(noise, Svf(c.noiseHz, 1.2f), Band::Band);

    const auto whistleTurns = std::lround(c.whistleHz * kEngineLoopSeconds);
    std::vector<float> out(static_cast<std::size_t>(frames));
    for (int n = 0; n < frames; ++n) {
        // Exact phase from integers, so sample n of the loop and sample n of the next match.
        long step = n * cycles;
        float phase = static_cast<float>(step % frames) / static_cast<float>(frames);
        float v = firingsAt(c, firings, phase, cycleSeconds, pulse);

        float tone = 0.0f, weight = 1.0f;
        for (int h = 1; h <= 6; ++h) {
            // Firing order h: (cylinders / 2) x h periods a cycle.
            tone += weight * std::sin(2.0f * engine::kPi * phase * static_cast<float>(c.cylinders / 2 * h));
            weight *= c.toneTilt;
        }
        v += c.tone * tone;

        float gate = firingsAt(c, firings, phase, cycleSeconds, noiseGate);
        v += c.noise * 4.0f * gate * noise[static_cast<std::size_t>(n)];
        if (whistleTurns > 0) {
            float turn = static_cast<float>(n * whistleTurns % frames) / static_cast<float>(frames);
            float w = 2.0f * engine::kPi * turn;
            v += c.whistle * 4.0f * (std::sin(w) + 0.3f * std::sin(2.0f * w));
        }
        out[static_cast<std::size_t>(n)] = v;
    }

    highPassLoop(out, 25.0f);
    normalise(out, 1.0f);
    for (float& v : out)
        v = saturate(v, c.drive);
    lowPassLoop(out, c.brightness);
    highPassLoop(out, 25.0f);
    normalise(out, 0.8f);

    return {.name = std::string("engine_") + std::string(c.name), .samples = std::move(out), .loop = true};
}

}  // namespace content::sounds
