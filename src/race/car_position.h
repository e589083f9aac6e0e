#pragma once

#include "engine/core/handle.h"
#include "engine/scene/component.h"

#include <string>
#include <vector>

namespace Korvath {

class Race_Manager;

/// One car's progress: lap, last and next checkpoint and place. Reports its standing score to
/// the race manager every `updateInterval` seconds and shows its place badge.
class Car_Position : public engine::Component {
  public:
    int RacerID = 0;
    std::string RacerName;
    int currentPosition = 0;  // 0-based place
    int currentLap = 0;       // 0 before the first pass over the start line
    int currentCheckpoint = 0;
    float nextCheckpointDistance = 0.0f;  // metres, at the last report
    bool canPassLap = true;
    std::string totalPoints;
    engine::Ref<engine::Object> nextCheckpoint;
    engine::Ref<Race_Manager> race_Manager;
    bool displayPosition = false;
    std::vector<engine::Ref<engine::Object>> localPositions;  // badge per place
    float updateInterval = 0.1f;                              // seconds
    /// Crossed the line after its last lap; later crossings do not count again.
    bool finishedRace = false;

    void Update_Position(int position);
    void CanPass_Lap();

    void start() override;
    void update() override;

  private:
    engine::Routine Check_Distance();
    engine::Routine CanPassLap_Delay();
    void report();
};

}  // namespace Korvath
