#pragma once

#include "engine/core/handle.h"
#include "engine/scene/component.h"

#include <vector>

namespace engine {
class AudioSource;
}

namespace Korvath {

/// The start countdown: one counter object a step, with a beep and a shrinking effect; then the
/// place badges and, a little later, every car's skid effects.
class Start_Counter : public engine::Component {
  public:
    float fadeSpeed = 0.5f;  // scale units per second
    std::vector<engine::Ref<engine::Object>> counters;
    int currentCount = 0;
    bool startCounter = false;
    engine::Ref<engine::AudioSource> counterAudio;
    float timeScale = 0.0f;  // seconds per step, from the race manager

    void StartCounter();
    void update() override;

  private:
    engine::Routine StartRaceCounter();
    void hideCounters();
};

}  // namespace Korvath
