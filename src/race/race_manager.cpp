/*
 * Runs a race from the grid to the prize. start() spawns the cars, holds the player's clutch and,
 * without a cutscene, schedules the start panel; StartRaceDelay counts down and releases the cars;
 * Finish_Race leads to Award_Finish, which fills the results. The standings are shared rows in two
 * lists: positions keeps spawn order, so a racer ID indexes it, and sortStandings rebuilds
 * sortedPositions from it. Places get back to the cars by matching names, so racer names need to
 * be distinct.
 */
#include "race/race_manager.h"

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/scene/world.h"
#include "engine/storage/preferences.h"
#include "engine/ui/ui_text.h"
#include "frontend/keys/keys.h"
#include "race/advert_calls.h"
#include "race/car_ai.h"
#include "race/car_position.h"
#include "race/pause_menu.h"
#include "race/required.h"
#include "race/standing_score.h"
#include "race/start_counter.h"
#include "race/start_cutscene.h"
#include "race/start_finish_ui.h"
#include "vehicle/input_system.h"
#include "vehicle/nitro_feature.h"
#include "vehicle/trubek_audio.h"
#include "vehicle/trubek_controller.h"

#include <fmt/format.h>

namespace Korvath {

namespace {

// Gives 0 when the world has no preferences service, which the callers here read as car 0, no
// frame-rate choice and a hidden position panel.
int savedInt(engine::World& world, std::string_view key) {
    auto* prefs = world.service<engine::Preferences>();
    return prefs ? prefs->getInt(key) : 0;
}

}  // namespace

void Race_Manager::start() {
    engine::AudioListener::setVolume(world(), 1.0f);
    world().time().timeScale = timeScale;
    int fps = savedInt(world(), Keys::TargetFps);
    // A value of 25 or less, such as the 0 read without preferences, leaves the engine's own
    // target in place; 30 is applied.
    if (fps > 25) world().time().targetFrameRate = fps;

    setActiveIfSet(startUI, false);
    setActiveIfSet(raceUI, false);
    setActiveIfSet(mobileControls, false);
    // StartRaceDelay waits timeScale seconds for each count, so the counter is handed the same
    // value to keep the two in step.
    if (Start_Counter* counter = world().find<Start_Counter>()) counter->timeScale = timeScale;

    // The cars have to exist before holdCars can look for the one tagged Player.
    spawnCars();
    holdCars();
    setControls(false);
    // With a cutscene the panel waits for a call to Show_StartUI instead.
    if (!startCutscene) startRoutine(StartUI_Delay());
}

// Index 0 is a valid fallback only while playerCarModels has an entry, which spawnCars checks
// before calling. With three cars, a saved 3 or -1 logs the warning and races car 0.
int Race_Manager::savedCarIndex() const {
    int saved = savedInt(world(), Keys::CarId);
    if (saved >= 0 && saved < static_cast<int>(playerCarModels.size())) return saved;
    engine::logWarning("Race_Manager: saved car {} is not among the {} player cars; racing car 0", saved,
                       playerCarModels.size());
    return 0;
}

// Puts the chosen player car at index 0 and the opponents after it, so one index serves as racer
// ID, spawn slot and row number. Without player models the first opponent takes index 0 and its
// arrow.
void Race_Manager::spawnCars() {
    raceCarModels.clear();
    if (!playerCarModels.empty())
        raceCarModels.push_back(playerCarModels[static_cast<std::size_t>(savedCarIndex())]);
    raceCarModels.insert(raceCarModels.end(), racerCarModels.begin(), racerCarModels.end());
    const std::size_t n = raceCarModels.size();
    // Sized ahead of the loop because spawnCar writes its car's entries by index.
    carPositions.assign(n, {});
    racerNames.assign(n, {});
    cars_.clear();
    positions.clear();
    sortedPositions.clear();
    for (std::size_t i = 0; i < n; ++i) {
        engine::Object& car = spawnCar(static_cast<int>(i));
        cars_.push_back(car);
        // Both lists point at the same row, so a score or finish order written through positions
        // is seen by the sort and by the HUD.
        auto row = std::make_shared<Racer_Position>();
        row->Name = racerNames[i];
        positions.push_back(row);
        sortedPositions.push_back(row);
    }
    sortStandings();
}

// A missing slot or Car_Position is logged but does not stop the race: the car then stays where
// its template built it, or its row keeps an empty name.
engine::Object& Race_Manager::spawnCar(int index) {
    const auto i = static_cast<std::size_t>(index);
    engine::Object& car = world().build([&]() -> engine::Object& { return raceCarModels[i](scene()); });
    if (i < spawnPositions.size() && spawnPositions[i]) {
        const engine::Transform& slot = spawnPositions[i]->transform();
        car.transform().setPositionAndRotation(slot.position(), slot.rotation());
    } else {
        engine::logError("{}: no spawn slot {} in 'spawnPositions'", object().name(), index);
    }
    spawnArrow(car, index);
    if (auto* progress = car.getComponent<Car_Position>()) {
        progress->displayPosition = false;
        progress->RacerID = index;
        carPositions[i] = progress;
        racerNames[i] = progress->RacerName;
    } else {
        engine::logError("{}: car '{}' has no Car_Position", object().name(), car.name());
    }
    if (auto* driver = car.getComponent<Car_AI>()) driver->raceStarted = false;
    return car;
}

void Race_Manager::spawnArrow(engine::Object& car, int index) {
    const ObjectTemplate& arrowModel = index == 0 ? playerArrow : racerArrow;
    if (!arrowModel) return;
    engine::Object& arrow = world().build([&]() -> engine::Object& { return arrowModel(scene()); });
    arrow.transform().setPositionAndRotation(car.transform().position() + engine::vec3(0.0f, yOffset, 0.0f),
                                             engine::quat(1, 0, 0, 0));
    arrow.transform().setParent(&car.transform(), true);
    // Scale and rotation are local values, so they are set after the arrow has become a child of
    // the car.
    arrow.transform().setLocalScale(engine::vec3(scale));
    // A quarter turn about x lays the arrow flat for the top-down minimap camera.
    arrow.transform().setLocalRotation(glm::normalize(engine::quat(1, 1, 0, 0)));
    arrow.setName(index == 0 ? "Player Minimap Arrow" : "Racer Minimap Arrow");
}

void Race_Manager::holdCars() {
    engine::Object* player = scene().findWithTag("Player");
    if (!player) {
        engine::logError("{}: no car tagged 'Player' after spawning", object().name());
        return;
    }
    // The name kept here is what Update_Position and playerPlace later look for in the standings.
    if (auto* progress = player->getComponent<Car_Position>()) {
        playerName = progress->RacerName;
        playerPosition = progress;
    }
    // Stays set until releaseCars clears it after the countdown.
    if (auto* controller = player->getComponent<TrubekController>()) controller->Clutch = true;
}

InputSystem* Race_Manager::inputSystem() const {
    return object().getComponentInChildren<InputSystem>(true);
}

bool Race_Manager::usesTouchControls() const {
    const InputSystem* input = inputSystem();
    return input && input->controlType == InputType::Mobile;
}

void Race_Manager::setControls(bool on) {
    if (InputSystem* input = inputSystem()) input->canControl = on;
}

void Race_Manager::Show_StartUI() {
    startRoutine(StartUI_Delay());
}

engine::Routine Race_Manager::StartUI_Delay() {
    // The panel comes up after timeScale seconds, or almost at once when a cutscene has already
    // filled the wait. canStart turns true only with it, so the start key does nothing earlier.
    co_await engine::seconds(startCutscene ? 0.001 : double(timeScale));
    setActiveIfSet(startUI, true);
    canStart = true;
    Update_Positions_Display();
}

void Race_Manager::StartRace_Button() {
    // One latch for both the button and the key: the first press sets it below, and later presses
    // return here instead of starting a second countdown.
    if (dontGetKey) return;
    for (TrubekAudio* audio : world().findAll<TrubekAudio>()) {
        audio->engineVolume = audio->engineStartVolume;
        if (engine::AudioSource* source = audio->engineSource.get())
            source->volume = audio->engineStartVolume;
    }
    if (Start_Cutscene* flyBy = world().find<Start_Cutscene>()) flyBy->Start_Race();
    startRoutine(StartRaceDelay());
    dontGetKey = true;
}

void Race_Manager::StartRace() {
    startRoutine(StartRaceDelay());
}

// The waits add up. With a timeScale of 1, three counts and a startDuration of 2, the counter
// starts at 1 s, the cars are released at 4 s, the shaking ends at 6 s and the reverse checks are
// armed at 7 s.
engine::Routine Race_Manager::StartRaceDelay() {
    setControls(true);
    setActiveIfSet(startUI, false);
    setActiveIfSet(raceUI, true);
    setActiveIfSet(mobileControls, usesTouchControls());
    setActiveIfSet(positionUI, savedInt(world(), Keys::ShowPositionUI) == 1);
    co_await engine::seconds(1.0);

    if (Start_Counter* counter = world().find<Start_Counter>()) counter->StartCounter();
    co_await engine::seconds(double(timeScale) * counterNumbers);

    releaseCars();
    engine::Object* player = scene().findWithTag("Player");
    TrubekController* controller = player ? player->getComponent<TrubekController>() : nullptr;
    // Without a controller a fixed 1.7 s replaces the car's startDuration, so the reverse checks
    // still come well after the release.
    co_await engine::seconds(controller ? double(controller->startDuration) : 1.7);

    if (controller && player && player->activeInHierarchy()) controller->shaking = false;
    co_await engine::seconds(1.0);

    armReverseChecks();
    if (bannerAdvertsAllowed()) showBannerAdvert();
}

void Race_Manager::releaseCars() {
    for (Car_AI* driver : world().findAll<Car_AI>()) {
        driver->raceStarted = true;
        if (auto* controller = driver->getComponent<TrubekController>()) controller->Clutch = false;
    }
    if (engine::Object* player = scene().findWithTag("Player")) {
        auto* controller = player->getComponent<TrubekController>();
        auto* audio = player->getComponent<TrubekAudio>();
        if (controller) controller->Clutch = false;
        if (audio) {
            audio->stopRandom = true;
            // The player's skid sounds only if the throttle is already above 0.6 at the release;
            // cars tagged Racer get theirs regardless.
            if (controller && controller->throttleInput > 0.6f) audio->StartSkid();
        }
    }
    for (engine::Object* racer : scene().findAllWithTag("Racer"))
        if (auto* audio = racer->getComponent<TrubekAudio>()) audio->StartSkid();
    if (Pause_Menu* pause = world().find<Pause_Menu>()) pause->raceIsStarted = true;
    if (Nitro_Feature* nitro = world().find<Nitro_Feature>()) nitro->raceIsStarted = true;
    for (Racer_Nitro* nitro : world().findAll<Racer_Nitro>())
        nitro->raceIsStarted = true;
}

// Separate from releaseCars because it runs startDuration plus one second later, which leaves the
// check unarmed while the cars are still pulling away.
void Race_Manager::armReverseChecks() {
    for (Car_AI* driver : world().findAll<Car_AI>())
        driver->canReverseCheck = true;
}

void Race_Manager::update() {
    // The key does what the start button does: a fly-by left running would keep its shots on
    // screen through the race, bring the start panel back when its round ends and keep the
    // engines muted.
    if (auto* input = world().service<engine::Input>();
        input && !dontGetKey && canStart && input->getKeyDown(startKey))
        StartRace_Button();
    updateHud();
}

void Race_Manager::updateHud() {
    const Car_Position* player = playerPosition.get();
    // Places count from 0 and are shown from 1, so the leader reads "Pos : 1"; a lap of 0 or less
    // is shown as lap 1. Without a player both start from 0.
    const int place = player ? player->currentPosition : 0;
    const int lap = player ? player->currentLap : 0;
    if (engine::UiText* label = playerInfo.get()) {
        label->text = fmt::format("Pos : {} / {}", place + 1, positions.size());
    } else {
        engine::logInfo("Please add -Position Info- text object in the -Race Manager- component");
    }
    if (engine::UiText* label = lapInfo.get()) {
        label->text = fmt::format("Lap : {} / {}", lap <= 0 ? 1 : lap, totalLaps);
    } else {
        engine::logInfo("Please add -Lap Info- text object in the -Race Manager- component");
    }
    for (std::size_t k = 0; k < racerInfo.size(); ++k) {
        engine::UiText* row = racerInfo[k].get();
        // When there are more labels than racers, the spare ones keep the text they had.
        if (!row || k >= sortedPositions.size()) continue;
        row->text = fmt::format("   {}   |   {}", k + 1, sortedPositions[k]->Name);
    }
}

// Takes one car's progress report, sorts the standings again and then tells the cars their new
// places, since one report can shift several of them. An ID outside the grid is dropped.
void Race_Manager::Update_Position(int racerID, const std::string& totalPoints) {
    if (racerID < 0 || racerID >= static_cast<int>(positions.size())) return;
    Racer_Position& row = *positions[static_cast<std::size_t>(racerID)];
    row.Position = standingScore(totalPoints);
    row.Score = preciseStandingScore(totalPoints);
    sortStandings();

    // updateHud reads the player's currentPosition, set here to the index of the row that bears
    // the player's name.
    for (std::size_t j = 0; j < sortedPositions.size(); ++j)
        if (Car_Position* player = playerPosition.get(); player && sortedPositions[j]->Name == playerName)
            player->currentPosition = static_cast<int>(j);
    for (auto& carRef : carPositions) {
        Car_Position* car = carRef.get();
        if (!car) continue;
        for (std::size_t j = 0; j < sortedPositions.size(); ++j)
            if (sortedPositions[j]->Name == car->RacerName) car->Update_Position(static_cast<int>(j));
    }
}

// Example: A, B and C spawn in that order and score 5, 9 and 9. The reversed start C, B, A is
// already sorted, so C leads B on the tie. Once A has FinishOrder 0 the result is A, C, B,
// whatever the scores.
void Race_Manager::sortStandings() {
    // Finished cars first, in the order they crossed the line; the rest by their full-precision
    // score. Equal scores put the later-spawned car first: start from the reversed spawn order
    // and sort stably (insertion sort, which needs no buffer for a handful of rows).
    const auto ahead = [](const Racer_Position& a, const Racer_Position& b) {
        const bool aDone = a.FinishOrder >= 0, bDone = b.FinishOrder >= 0;
        if (aDone != bDone) return aDone;
        if (aDone) return a.FinishOrder < b.FinishOrder;
        return a.Score > b.Score;
    };
    sortedPositions.assign(positions.rbegin(), positions.rend());
    for (std::size_t i = 1; i < sortedPositions.size(); ++i) {
        Row row = std::move(sortedPositions[i]);
        std::size_t j = i;
        // A row moves left only past rows it strictly beats, which keeps ties in their starting
        // order. The gap left by the move is at j and the test reads j - 1, so it does not
        // dereference an emptied pointer.
        for (; j > 0 && ahead(*row, *sortedPositions[j - 1]); --j)
            sortedPositions[j] = std::move(sortedPositions[j - 1]);
        sortedPositions[j] = std::move(row);
    }
}

void Race_Manager::Update_Positions_Display() {
    Start_Finish_UI* finishUi = world().find<Start_Finish_UI>();
    if (finishUi) {
        for (std::size_t k = 0; k < finishUi->positions.size(); ++k) {
            // A name is written only where the panel has both a position entry and a label and the
            // race has a car; with six labels and four cars the last two stay as they are.
            if (k >= sortedPositions.size() || k >= finishUi->driversName.size()) continue;
            if (engine::UiText* name = finishUi->driversName[k].get()) name->text = sortedPositions[k]->Name;
        }
        // The results panel's own balance line, when it has one, so the prize shows where it is won.
        if (engine::UiText* coins = finishUi->totalScores.get())
            coins->text = fmt::format("Total Coins : {}", savedInt(world(), Keys::TotalScores));
    }
    engine::Object* panel = startUI.get();
    // The start panel may carry a Start_Finish_UI of its own, while the search above returns a
    // single one, so this one is looked up under startUI.
    Start_Finish_UI* startPanel = panel ? panel->getComponentInChildren<Start_Finish_UI>(true) : nullptr;
    if (startPanel)
        if (engine::UiText* coins = startPanel->totalScores.get())
            coins->text = fmt::format("Total Coins : {}", savedInt(world(), Keys::TotalScores));
}

// Later crossings by the same car are ignored. The orders are numbered afresh each time because a
// report can move ahead of an earlier one: car 2 reported at 0.4 m, then car 0 at 0.9 m in the
// same step, swap places, giving car 0 order 0 and car 2 order 1.
void Race_Manager::Car_Finished(Car_Position& car, float metresPastLine) {
    if (car.finishedRace) return;
    car.finishedRace = true;
    crossings_.push_back({car.RacerID, world().time().fixedTime, metresPastLine});
    // Crossings told in one physics step happened within it: the car further past the line
    // crossed first.
    for (std::size_t i = crossings_.size() - 1; i > 0; --i) {
        Crossing& a = crossings_[i - 1];
        Crossing& b = crossings_[i];
        // A crossing from another step ends the walk, so only those of the current step change
        // places; equal distances keep the order in which they were reported.
        if (a.fixedTime != b.fixedTime || a.pastLine >= b.pastLine) break;
        std::swap(a, b);
    }
    for (std::size_t order = 0; order < crossings_.size(); ++order)
        if (auto racer = static_cast<std::size_t>(crossings_[order].racer); racer < positions.size())
            positions[racer]->FinishOrder = static_cast<int>(order);
    sortStandings();
}

void Race_Manager::Finish_Race() {
    if (finished_) return;
    finished_ = true;
    // If the player's car has a Car_AI, it is switched on as the player's controls go off, so the
    // car still has a driver after the line.
    if (engine::Object* player = scene().findWithTag("Player"))
        if (auto* driver = player->getComponent<Car_AI>()) driver->setEnabled(true);
    setControls(false);
    // Other cars may cross the line in the same physics step and be told after the player; the
    // place is taken once this step's crossings are all in.
    invoke(&Race_Manager::Award_Finish, 0.0f);
}

// Looks through the first three rows only. Fifth of six returns 3, and so does a name that is not
// found.
int Race_Manager::playerPlace() const {
    for (std::size_t place = 0; place < sortedPositions.size() && place < 3; ++place)
        if (sortedPositions[place]->Name == playerName) return static_cast<int>(place);
    return 3;
}

void Race_Manager::Award_Finish() {
    setActiveIfSet(raceFinishUI, true);
    Start_Finish_UI* finishUi = world().find<Start_Finish_UI>();
    if (finishUi) {
        setActiveIfSet(finishUi->finishRaceMenu, true);
        setActiveIfSet(finishUi->startButton, false);
        setActiveIfSet(finishUi->raceUI, false);
    }
    setActiveIfSet(mobileControls, false);
    // The sort comes before playerPlace, because finishPlace_ is taken once here and passed to the
    // award.
    sortStandings();
    Update_Positions_Display();
    finishPlace_ = playerPlace();
    if (finishUi) finishUi->Update_Award(finishPlace_, levelID);
    // Repeated because the coin total is read from the preferences: a prize saved by Update_Award
    // then shows on the panel straight away.
    Update_Positions_Display();
    if (interstitialAdvertsAllowed()) showFinishInterstitial();
}

}  // namespace Korvath
