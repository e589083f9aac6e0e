/*
 * Renders a MusicStyle to a looping stereo Pcm by adding notes one by one into a Mix exactly as
 * long as the loop. Pitched parts go through play, which reads a Wavetable under an envelope; kick
 * and noiseHit make the drums from a swept sine and filtered noise. Mix::add wraps positions, so
 * tails past the last frame land on the opening ones. Filtering, interleaving and normalising wait
 * until everything is mixed. The seed affects only the drum noise.
 */
#include "content/sounds/music.h"

#include "engine/core/maths.h"

#include <algorithm>
#include <array>
#include <vector>

namespace content::sounds {
namespace {

using engine::kPi;

// I - vi - IV - V in C for the garage (calm), i - VI - III - VII in D minor for the race.
constexpr std::array<Chord, 4> kGarageChords{
    {{3, false, true}, {0, true, true}, {8, false, true}, {10, false, false}}};
// Roots count up from A: 5 is D, 1 is B flat, 8 is F, 3 is C. The array needs static storage
// because MusicStyle keeps only a span over it.
constexpr std::array<Chord, 4> kRaceChords{
    {{5, true, false}, {1, false, false}, {8, false, false}, {3, false, false}}};

const MusicStyle kGarage{.name = "garage_music",
                         .bpm = 92.0f,
                         .bars = 8,
                         .chords = kGarageChords,
                         .bassNotesPerBeat = 1,
                         .backbeat = false,
                         .kickEveryBeat = false,
                         .arpeggio = 0.0f};
const MusicStyle kRace{.name = "race_music",
                       .bpm = 120.0f,
                       .bars = 16,
                       .chords = kRaceChords,
                       .bassNotesPerBeat = 2,
                       .backbeat = true,
                       .kickEveryBeat = true,
                       .arpeggio = 0.12f};

/// Hz of a note given in semitones above A 220.
float noteHz(int semitones) {
    // Twelve semitones double the pitch: 3 gives about 261.6 Hz, -24 gives 55 Hz.
    return 220.0f * std::exp2(static_cast<float>(semitones) / 12.0f);
}

/// One cycle of a waveform, read with linear interpolation: cheaper than summing partials for
/// every sample of a half-minute loop.
class Wavetable {
  public:
    // Partials run from the fundamental upwards, and a zero skips one. The sum is not scaled, so
    // peaks can pass 1.
    explicit Wavetable(std::initializer_list<float> partials) {
        for (int i = 0; i < kSize; ++i) {
            float sum = 0.0f, h = 1.0f;
            for (float p : partials) {
                sum += p * std::sin(2.0f * kPi * h * static_cast<float>(i) / kSize);
                h += 1.0f;
            }
            table_[static_cast<std::size_t>(i)] = sum;
        }
        // Repeats the first entry so that at() can interpolate beyond entry 2047 without a wrap
        // test.
        table_[kSize] = table_[0];
    }
    /// phase in turns, 0..1.
    float at(float phase) const {
        // Phase must stay below 1: 0.9999 reads entries 2047 and 2048, while 1.0 would read past
        // the table.
        float x = phase * kSize;
        auto i = static_cast<int>(x);
        float f = x - static_cast<float>(i);
        return table_[static_cast<std::size_t>(i)] * (1.0f - f) + table_[static_cast<std::size_t>(i + 1)] * f;
    }

  private:
    static constexpr int kSize = 2048;
    std::array<float, kSize + 1> table_{};
};

/// The stereo loop being written; every write wraps, so tails continue at the start.
struct Mix {
    std::vector<float> left, right;

    void add(long frame, float v, float pan) {
        auto n = static_cast<long>(left.size());
        // A remainder keeps the sign of its dividend, so n is added and the remainder taken again
        // to bring negative frames into range.
        auto i = static_cast<std::size_t>(((frame % n) + n) % n);
        left[i] += v * (1.0f - pan);
        right[i] += v * (1.0f + pan);
    }
};

struct Note {
    float hz;
    long start;     // frame
    int length;     // frames the envelope runs (attack .. release end)
    float attack;   // seconds
    float decay;    // seconds to 1/e after the attack; 0 for a held note released at the end
    float release;  // seconds, for held notes
    float level;
    float pan;  // -1 left .. 1 right
};

// The attack must be above zero, and so must the release when decay is 0, since both are divisors.
void play(Mix& mix, const Wavetable& wave, const Note& note) {
    float phase = 0.0f;
    const float step = note.hz / static_cast<float>(kSampleRate);
    const float lengthS = static_cast<float>(note.length) / static_cast<float>(kSampleRate);
    for (int n = 0; n < note.length; ++n) {
        float t = static_cast<float>(n) / static_cast<float>(kSampleRate);
        float env = std::min(1.0f, t / note.attack);
        // A decaying note is cut at its length, which must therefore span several decays: the
        // bass, 0.9 s long with decay 0.25, ends near 3 % of its level. A held note fades linearly
        // to zero instead.
        if (note.decay > 0.0f)
            env *= std::exp(-std::max(0.0f, t - note.attack) / note.decay);
        else
            env *= std::clamp((lengthS - t) / note.release, 0.0f, 1.0f);
        mix.add(note.start + n, note.level * env * wave.at(phase), note.pan);
        phase += step;
        phase -= std::floor(phase);
    }
}

void kick(Mix& mix, long at, float level) {
    float phase = 0.0f;
    for (int n = 0; n < toFrames(0.35f); ++n) {
        float t = static_cast<float>(n) / static_cast<float>(kSampleRate);
        float hz = 48.0f + 90.0f * std::exp(-t / 0.03f);
        // The pitch slides from 138 Hz towards 48 Hz, so phase is accumulated frame by frame; hz
        // times t would give the wrong pitch during the slide.
        phase += hz / static_cast<float>(kSampleRate);
        float attack = std::min(1.0f, t / 0.002f);  // a soft edge: no click at the onset
        mix.add(at + n, level * attack * std::exp(-t / 0.12f) * std::sin(2.0f * kPi * phase), 0.0f);
    }
}

// Runs for six decays, when about 0.25 % of the level is left. Hits share one generator, so adding
// or lengthening one changes the noise of those after it.
void noiseHit(Mix& mix, engine::Random& random, long at, float level, float decay, float cutoff, float pan) {
    Svf filter(cutoff, 0.8f);
    for (int n = 0; n < toFrames(decay * 6.0f); ++n) {
        float t = static_cast<float>(n) / static_cast<float>(kSampleRate);
        float x = filter.step(random.range(-1.0f, 1.0f)).high;
        mix.add(at + n, level * std::exp(-t / decay) * x, pan);
    }
}

/// The chord's tones as semitones above A: root, third, fifth and maybe the seventh.
std::vector<int> chordTones(const Chord& c) {
    // A minor seventh chord on root 0 gives 0, 3, 7, 10; a major seventh on 3 gives 3, 7, 10, 14.
    std::vector<int> tones{c.root, c.root + (c.minor ? 3 : 4), c.root + 7};
    if (c.seventh) tones.push_back(c.root + (c.minor ? 10 : 11));
    return tones;
}

}  // namespace

const MusicStyle& garageMusicStyle() {
    return kGarage;
}
const MusicStyle& raceMusicStyle() {
    return kRace;
}

float musicLoopSeconds(const MusicStyle& style) {
    return static_cast<float>(style.bars * 4) * 60.0f / style.bpm;
}

Pcm synthesiseMusic(const MusicStyle& style, std::uint64_t seed) {
    engine::Random random(seed);
    const long frames = toFrames(musicLoopSeconds(style));
    const int beats = style.bars * 4;
    // Places beats from the whole loop length, so rounding does not accumulate and the beat after
    // the last falls exactly on frame `frames`, which Mix wraps to 0.
    auto beatFrame = [&](float beat) { return std::lround(static_cast<double>(beat) * frames / beats); };
    Mix mix{std::vector<float>(static_cast<std::size_t>(frames)),
            std::vector<float>(static_cast<std::size_t>(frames))};

    const Wavetable pad{1.0f, 0.35f, 0.2f, 0.1f, 0.06f, 0.03f};
    const Wavetable bass{1.0f, 0.3f, 0.1f};
    const Wavetable pluck{1.0f, 0.0f, 0.2f};

    const int chordBeats = 8;  // two bars
    for (int beat = 0, k = 0; beat < beats; beat += chordBeats, ++k) {
        const Chord& chord = style.chords[static_cast<std::size_t>(k) % style.chords.size()];
        std::vector<int> tones = chordTones(chord);
        long start = beatFrame(static_cast<float>(beat)),
             end = beatFrame(static_cast<float>(beat + chordBeats));
        // With the 0.8 s release, the fade starts 0.3 s before the chord change and ends 0.5 s
        // after it, beneath the next chord's attack.
        int length = static_cast<int>(end - start) + toFrames(0.5f);  // overlaps into the next chord
        for (std::size_t t = 0; t < tones.size(); ++t) {
            // Three tones sit at -0.3, 0 and 0.3. chordTones returns at least three, so the
            // divisor cannot be zero.
            float pan = (static_cast<float>(t) / static_cast<float>(tones.size() - 1) - 0.5f) * 0.6f;
            // Two copies 0.6 % apart beat slowly together, about 1.6 times a second at 261.6 Hz.
            for (float detune : {0.997f, 1.003f})
                play(mix, pad, {noteHz(tones[t]) * detune, start, length, 0.6f, 0.0f, 0.8f, 0.05f, pan});
        }
        // Bass: root, with the fifth on the off-beats of a busy style.
        int perBeat = style.bassNotesPerBeat;
        for (int b = 0; b < chordBeats * perBeat; ++b) {
            // Two octaves below the chord: root 5 becomes -19, about 73 Hz.
            int note = chord.root - 24 + ((perBeat > 1 && b % 4 == 3) ? 7 : 0);
            long at =
                beatFrame(static_cast<float>(beat) + static_cast<float>(b) / static_cast<float>(perBeat));
            play(mix, bass, {noteHz(note), at, toFrames(0.9f), 0.008f, 0.25f, 0.0f, 0.22f, 0.0f});
        }
        if (style.arpeggio > 0.0f) {
            for (int e = 0; e < chordBeats * 2; ++e) {
                int tone = tones[static_cast<std::size_t>((e * 3) % static_cast<int>(tones.size()))] + 12;
                long at = beatFrame(static_cast<float>(beat) + 0.5f * static_cast<float>(e));
                float pan = e % 2 == 0 ? -0.3f : 0.3f;
                play(mix, pluck,
                     {noteHz(tone), at, toFrames(0.6f), 0.003f, 0.12f, 0.0f, style.arpeggio, pan});
            }
        }
    }

    for (int beat = 0; beat < beats; ++beat) {
        long at = beatFrame(static_cast<float>(beat));
        if (style.kickEveryBeat || beat % 2 == 0) kick(mix, at, 0.45f);
        if (style.backbeat && beat % 2 == 1) noiseHit(mix, random, at, 0.18f, 0.05f, 1500.0f, 0.0f);
        if (!style.backbeat && beat % 4 == 3) noiseHit(mix, random, at, 0.07f, 0.02f, 3000.0f, 0.2f);
        // Soft hat on the off-beat.
        noiseHit(mix, random, beatFrame(static_cast<float>(beat) + 0.5f), style.backbeat ? 0.07f : 0.04f,
                 0.012f, 7000.0f, 0.25f);
    }

    // Each filter has to see consecutive samples of one channel, so this comes before
    // interleaving.
    for (auto* channel : {&mix.left, &mix.right}) {
        lowPassLoop(*channel, 7000.0f);
        highPassLoop(*channel, 25.0f);
    }
    std::vector<float> interleaved(static_cast<std::size_t>(frames) * 2);
    for (long n = 0; n < frames; ++n) {
        interleaved[static_cast<std::size_t>(2 * n)] = mix.left[static_cast<std::size_t>(n)];
        interleaved[static_cast<std::size_t>(2 * n + 1)] = mix.right[static_cast<std::size_t>(n)];
    }
    // Background level: leaves headroom for the cars.
    normalise(interleaved, 0.5f);
    return {.name = std::string(style.name), .samples = std::move(interleaved), .channels = 2, .loop = true};
}

}  // namespace content::sounds
