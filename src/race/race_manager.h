#pragma once

#include "engine/core/handle.h"
#include "engine/input/input.h"
#include "engine/scene/component.h"
#include "race/object_template.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class UiText;
}

namespace Korvath {

class Car_Position;
class GameOver;
class InputSystem;

/// The one controller of a race scene: spawns the grid, keeps the standings, runs the start
/// panel and the start sequence, writes the HUD lines and handles the player's finish.
class Race_Manager : public engine::Component {
  public:
    /// One row of the standings, shared by `positions` and `sortedPositions`.
    class Racer_Position {
      public:
        int ID = 0;
        std::string Name;
        float Position = 0.0f;  // the last report read as a 32-bit float
        /// The same report at full precision: places are decided on it, since the float ties cars
        /// up to 32 m apart.
        double Score = 0.0;
        /// Order in which the car crossed the finish line, -1 while it races.
        int FinishOrder = -1;
    };
    using Row = std::shared_ptr<Racer_Position>;

    int levelID = 0;
    std::string trackName = "Level 1";
    bool startCutscene = false;
    bool showLocalPosition = false;
    float timeScale = 1.0f;  // also seconds per countdown step
    int counterNumbers = 3;
    int totalLaps = 3;
    ObjectTemplate playerArrow;
    ObjectTemplate racerArrow;
    float yOffset = 10.0f;  // metres above the car
    float scale = 10.0f;
    engine::Ref<engine::Object> startUI;
    engine::Ref<engine::Object> raceUI;
    engine::Ref<engine::Object> raceFinishUI;
    engine::Ref<engine::Object> positionUI;
    engine::Ref<GameOver> gameoverMenu;
    engine::Ref<engine::Object> mobileControls;
    engine::Key startKey = engine::Key::F;
    engine::Ref<engine::UiText> playerInfo;
    engine::Ref<engine::UiText> lapInfo;
    std::vector<engine::Ref<engine::UiText>> racerInfo;
    std::vector<Row> positions;        // spawn order
    std::vector<Row> sortedPositions;  // place order
    std::vector<std::string> racerNames;
    std::vector<ObjectTemplate> playerCarModels;  // by saved "CarID"
    std::vector<ObjectTemplate> racerCarModels;
    std::vector<ObjectTemplate> raceCarModels;
    std::vector<engine::Ref<engine::Object>> spawnPositions;
    std::vector<engine::Ref<Car_Position>> carPositions;
    engine::Ref<Car_Position> playerPosition;
    bool dontGetKey = false;
    std::string playerName = "Player";
    bool canStart = false;

    void Show_StartUI();
    void StartRace_Button();
    void StartRace();
    void Update_Position(int racerID, const std::string& totalPoints);
    void Update_Positions_Display();
    /// The player's finish; runs once for each race, however often the player's car crosses the
    /// line afterwards.
    void Finish_Race();
    /// A car's first crossing of the line after its last lap, in the order the crossings happen.
    void Car_Finished(Car_Position& car, float metresPastLine);

    /// The touch controls are shown only when the player drives with them.
    bool usesTouchControls() const;
    bool raceFinished() const { return finished_; }
    /// The player's place at the finish (0 first; 3 for fourth or lower), -1 before it.
    int finishPlace() const { return finishPlace_; }
    /// The cars of this race in spawn order, player first.
    const std::vector<engine::Ref<engine::Object>>& cars() const { return cars_; }

    void start() override;
    void update() override;

  private:
    engine::Routine StartUI_Delay();
    engine::Routine StartRaceDelay();
    void spawnCars();
    engine::Object& spawnCar(int index);
    void spawnArrow(engine::Object& car, int index);
    void holdCars();
    void releaseCars();
    void armReverseChecks();
    void setControls(bool on);
    InputSystem* inputSystem() const;
    void sortStandings();
    void updateHud();
    void Award_Finish();
    int playerPlace() const;
    int savedCarIndex() const;

    std::vector<engine::Ref<engine::Object>> cars_;
    struct Crossing {
        int racer = 0;
        double fixedTime = 0.0;
        float pastLine = 0.0f;
    };
    std::vector<Crossing> crossings_;
    bool finished_ = false;
    int finishPlace_ = -1;
    std::string lastPlayerLine_, lastLapLine_;
};

}  // namespace Korvath
