/*
 * Synthesises every sound into a SoundSet without needing a device, then turns the set into clips
 * on one. The first step can run on a worker thread through synthesiseSoundsAsync, and its result
 * goes to the SoundBank constructor.
 */
#include "content/sounds/sound_bank.h"

#include "content/sounds/music.h"

#include "engine/audio/audio_device.h"

namespace content::sounds {
namespace {

// Which seed stream each sound draws from; fixed so adding a sound changes no other.
enum SeedSlot : std::uint64_t {
    // Engines have slots 0 to 15 and impacts 17 to 31; growing past either range would share a
    // seed with another sound. Slots after kSquealSlot count up from 32, so new ones belong at the
    // end.
    kEngineSlot = 0,  // .. + kEngineKindCount
    kGearSlot = 16,
    kImpactSlot = 17,  // .. + kImpactVariants
    kSquealSlot = 32,
    kOffRoadSlot,
    kBackfireSlot,
    kNitroSlot,
    kUiClickSlot,
    kGarageMusicSlot,
    kRaceMusicSlot,
};

}  // namespace

SoundSet synthesiseSounds(std::uint64_t seed) {
    auto s = [seed](std::uint64_t slot) { return soundSeed(seed, slot); };
    SoundSet set;
    for (int k = 0; k < kEngineKindCount; ++k)
        set.engines[static_cast<std::size_t>(k)] = synthesiseEngine(
            engineCharacter(static_cast<EngineKind>(k)), s(kEngineSlot + static_cast<std::uint64_t>(k)));
    set.gearClick = gearClick(s(kGearSlot));
    for (int v = 0; v < kImpactVariants; ++v)
        set.impacts[static_cast<std::size_t>(v)] = impact(v, s(kImpactSlot + static_cast<std::uint64_t>(v)));
    set.tyreSqueal = tyreSquealLoop(s(kSquealSlot));
    set.offRoad = offRoadLoop(s(kOffRoadSlot));
    set.backfire = backfire(s(kBackfireSlot));
    set.nitro = nitroLoop(s(kNitroSlot));
    // The beeps take no seed, so they have no slot and are the same for every seed.
    set.countdownBeep = beep("countdown_beep", kCountdownBeepHz, 0.25f);
    set.goBeep = beep("go_beep", kGoBeepHz, 0.6f);
    set.uiClick = uiClick(s(kUiClickSlot));
    set.garageMusic = synthesiseMusic(garageMusicStyle(), s(kGarageMusicSlot));
    set.raceMusic = synthesiseMusic(raceMusicStyle(), s(kRaceMusicSlot));
    return set;
}

// The async policy forces a separate thread instead of deferring the work to get(). Destroying the
// returned future unused blocks until synthesis ends.
std::future<SoundSet> synthesiseSoundsAsync(std::uint64_t seed) {
    return std::async(std::launch::async, synthesiseSounds, seed);
}

SoundBank::SoundBank(engine::AudioDevice& device, const SoundSet& sounds) {
    zipTables(clips_, sounds, [&](engine::AudioClip& clip, const Pcm& pcm) {
        clip = engine::AudioClip(device, pcm.name, pcm.samples, pcm.channels, pcm.sampleRate);
    });
}

// The temporary set lives until the delegated constructor has finished reading it.
SoundBank::SoundBank(engine::AudioDevice& device, std::uint64_t seed)
    : SoundBank(device, synthesiseSounds(seed)) {}

// With four variants, 5 picks 1 and -1 picks 3.
const engine::AudioClip& SoundBank::impact(int variant) const {
    int n = static_cast<int>(clips_.impacts.size());
    return clips_.impacts[static_cast<std::size_t>(((variant % n) + n) % n)];
}

// The visit cannot stop early, so the null test keeps the first match. The pointer refers into
// this bank and must not outlive it.
const engine::AudioClip* SoundBank::find(std::string_view name) const {
    const engine::AudioClip* found = nullptr;
    forEachSound(clips_, [&](const engine::AudioClip& clip) {
        if (found == nullptr && clip.name() == name) found = &clip;
    });
    return found;
}

}  // namespace content::sounds
