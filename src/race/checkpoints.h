#pragma once

#include "engine/core/handle.h"
#include "engine/core/maths.h"
#include "engine/scene/component.h"

#include <string>
#include <vector>

namespace Korvath {

/// The ordered checkpoints of a track; index 0 is the start and finish line. The triggers sit
/// below it.
class Checkpoint_Manager : public engine::Component {
  public:
    std::vector<engine::Ref<engine::Object>> checkpoints;
    // Authoring values of the track builder; nothing reads them in a race.
    int index = 0;
    int totalCheckpoints = 0;
    bool autoAlign = true;
    engine::vec3 triggerSize{50.0f, 20.0f, 2.0f};  // width, height, depth in metres

    void update() override;
};

/// Moves a car's progress on when it enters this checkpoint; counts laps at the line and ends
/// the player's race after the last one.
class Checkpoint_Trigger : public engine::Component {
  public:
    std::string PlayerTag = "Player";
    std::string RacerTag = "Racer";
    int currentCheckpoint = 0;  // index in Checkpoint_Manager::checkpoints

    void onTriggerEnter(engine::Collider& other) override;
};

/// A plain lap counter for scenes that count laps on leaving a gate instead of at checkpoint 0.
class Lap_Trigger : public engine::Component {
  public:
    std::string PlayerTag = "Player";
    std::string RacerTag = "Racer";

    void onTriggerExit(engine::Collider& other) override;
};

}  // namespace Korvath
