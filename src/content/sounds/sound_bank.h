#pragma once

#include "content/sounds/effect_sounds.h"
#include "content/sounds/engine_sound.h"
#include "content/sounds/synth.h"

#include "engine/audio/audio_clip.h"

#include <array>
#include <cstdint>
#include <future>
#include <string_view>

namespace engine {
class AudioDevice;
}

namespace content::sounds {

/// Every sound the game plays, by role. Holds samples (SoundSet) before a device exists, and
/// clips (SoundBank) after.
template <typename T>
struct SoundTable {
    std::array<T, kEngineKindCount> engines;  ///< By EngineKind; loops
    T gearClick;
    std::array<T, kImpactVariants> impacts;
    T tyreSqueal;  ///< loop
    T offRoad;     ///< loop
    T backfire;
    T nitro;  ///< loop
    T countdownBeep;
    T goBeep;
    T uiClick;
    T garageMusic;  ///< stereo loop
    T raceMusic;    ///< stereo loop
};

using SoundSet = SoundTable<Pcm>;

/// Visits each entry of table a with the same entry of table b (either may be const).
template <typename A, typename B, typename F>
void zipTables(A& a, B& b, F&& visit) {
    for (std::size_t i = 0; i < a.engines.size(); ++i)
        visit(a.engines[i], b.engines[i]);
    for (std::size_t i = 0; i < a.impacts.size(); ++i)
        visit(a.impacts[i], b.impacts[i]);
    visit(a.gearClick, b.gearClick);
    visit(a.tyreSqueal, b.tyreSqueal);
    visit(a.offRoad, b.offRoad);
    visit(a.backfire, b.backfire);
    visit(a.nitro, b.nitro);
    visit(a.countdownBeep, b.countdownBeep);
    visit(a.goBeep, b.goBeep);
    visit(a.uiClick, b.uiClick);
    visit(a.garageMusic, b.garageMusic);
    visit(a.raceMusic, b.raceMusic);
}

/// Visits every entry of a table.
template <typename Table, typename F>
void forEachSound(Table& table, F&& visit) {
    zipTables(table, table, [&](auto& entry, auto&) { visit(entry); });
}

/// Synthesises every sound. A pure function of the seed: each sound draws from its own seed, so
/// the same seed gives the same samples on any thread.
SoundSet synthesiseSounds(std::uint64_t seed);
/// The same on a worker thread; the future is ready when all are made (about a second).
std::future<SoundSet> synthesiseSoundsAsync(std::uint64_t seed);

/// The game's sounds as clips on one device. Cheap to copy: clips share their samples.
class SoundBank {
  public:
    SoundBank() = default;
    SoundBank(engine::AudioDevice& device, const SoundSet& sounds);
    /// Synthesises on this thread and uploads.
    SoundBank(engine::AudioDevice& device, std::uint64_t seed);

    const engine::AudioClip& engine(EngineKind kind) const {
        return clips_.engines[static_cast<std::size_t>(kind)];
    }
    /// Impact variant, wrapped into range so any counter can pick one.
    const engine::AudioClip& impact(int variant) const;
    const SoundTable<engine::AudioClip>& clips() const { return clips_; }
    /// By clip name ("engine_muscle", "impact_2", "race_music"); null when there is none.
    const engine::AudioClip* find(std::string_view name) const;

  private:
    SoundTable<engine::AudioClip> clips_;
};

}  // namespace content::sounds
