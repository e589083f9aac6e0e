#pragma once

#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/scene/world.h"
#include "engine/storage/preferences.h"
#include "engine/storage/scratch_folder.h"
#include "frontend/keys/keys.h"
#include "race/car_position.h"
#include "race/checkpoints.h"
#include "race/race_manager.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Korvath::testing {

/// A saved-settings store in a fresh temporary folder, removed afterwards.
class TempPreferences {
  public:
    TempPreferences() : prefs_(std::make_unique<engine::Preferences>(folder_.path())) {}
    engine::Preferences& operator*() { return *prefs_; }
    engine::Preferences* operator->() { return prefs_.get(); }
    engine::Preferences* get() { return prefs_.get(); }

  private:
    engine::ScratchFolder folder_{"korvath-race"};  // goes after the store
    std::unique_ptr<engine::Preferences> prefs_;
};

/// A car as the race sees it: a tagged root with a trigger-friendly collider and its progress.
inline ObjectTemplate carModel(std::string name, std::string tag) {
    return [name, tag](engine::Scene& scene) -> engine::Object& {
        engine::Object& car = scene.createObject(name);
        car.setTag(tag);
        car.addComponent<engine::BoxCollider>();
        car.addComponent<Car_Position>().RacerName = name;
        return car;
    };
}

/// A race scene without drawing: a race manager with a player and `racers` opponents on a
/// straight grid, and a track of `checkpoints` gates 100 m apart along +z.
struct RaceFixture {
    engine::World world;
    TempPreferences prefs;
    Race_Manager* race = nullptr;
    Checkpoint_Manager* track = nullptr;
    std::vector<Checkpoint_Trigger*> gates;

    explicit RaceFixture(int racers = 2, int checkpoints = 4, int totalLaps = 3, int savedCar = 0) {
        world.provide<engine::Preferences>(prefs.get());
        prefs->setInt(Keys::CarId, savedCar);
        engine::Scene& scene = world.activeScene();
        world.build([&] {
            engine::Object& manager = scene.createObject("Race Manager");
            race = &manager.addComponent<Race_Manager>();
            race->totalLaps = totalLaps;
            race->playerCarModels.push_back(carModel("Player", "Player"));
            for (int i = 0; i < racers; ++i)
                race->racerCarModels.push_back(carModel("Racer " + std::to_string(i + 1), "Racer"));
            for (int i = 0; i <= racers; ++i) {
                engine::Object& slot = scene.createObject("Slot " + std::to_string(i));
                slot.transform().setPosition(
                    engine::vec3(float(i % 2) * 4.0f, 0.0f, -5.0f - 6.0f * float(i)));
                race->spawnPositions.emplace_back(slot);
            }
            engine::Object& trackObject = scene.createObject("Checkpoints");
            track = &trackObject.addComponent<Checkpoint_Manager>();
            for (int k = 0; k < checkpoints; ++k) {
                engine::Object& gate =
                    scene.createObject("Checkpoint " + std::to_string(k), &trackObject.transform());
                gate.transform().setPosition(engine::vec3(0.0f, 0.0f, 100.0f * float(k)));
                auto& trigger = gate.addComponent<Checkpoint_Trigger>();
                trigger.currentCheckpoint = k;
                gates.push_back(&trigger);
                track->checkpoints.emplace_back(gate);
            }
        });
        world.frame(0.02f);
    }

    engine::Object& car(int index) { return *race->cars()[static_cast<std::size_t>(index)]; }
    Car_Position& progress(int index) { return *car(index).getComponent<Car_Position>(); }
    /// The car enters checkpoint k, as the physics step would tell it.
    void enter(int carIndex, int k) {
        gates[static_cast<std::size_t>(k)]->onTriggerEnter(*car(carIndex).getComponent<engine::Collider>());
    }
    /// One full lap from the line back to it: the halfway gate arms the lap, then the line.
    void lap(int carIndex) {
        for (int k = 1; k < static_cast<int>(gates.size()); ++k)
            enter(carIndex, k);
        enter(carIndex, 0);
    }
    std::vector<std::string> standings() const {
        std::vector<std::string> names;
        for (const auto& row : race->sortedPositions)
            names.push_back(row->Name);
        return names;
    }
    void frames(int count, float dt = 0.02f) {
        for (int i = 0; i < count; ++i)
            world.frame(dt);
    }
};

}  // namespace Korvath::testing
