/*
 * Runs a race with the computer driving and measures it. runHeadlessRace sets up a world on
 * temporary preferences, loads the scene, then alternates world.frame with RaceObserver::frame
 * until the race ends or time runs out, and fills a RaceReport that toJson prints. The observer
 * looks up the race objects again on each call and keeps only its own records between calls, with
 * one Track per car index. Laps and passes are found by comparing with earlier calls, so a skipped
 * call can shift or lose them.
 */
#include "app/race_run.h"

#include "content/tracks/race_scene.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/scene/world.h"
#include "engine/storage/preferences.h"
#include "engine/storage/scratch_folder.h"
#include "frontend/keys/keys.h"
#include "race/car_ai.h"
#include "race/car_position.h"
#include "race/pause_menu.h"
#include "race/race_manager.h"
#include "race/start_cutscene.h"
#include "vehicle/input_system.h"
#include "vehicle/trubek_controller.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstring>
#include <fstream>
#include <stdexcept>

namespace app {

namespace {

/// Below this many metres under its grid slot a car has fallen out of the world.
constexpr float kFallenMetres = 60.0f;

// A running hash over raw bytes. Each byte is mixed into the state left by the ones before, so the
// order of the add calls matters as much as the values.
class Fnv1a {
  public:
    void add(const void* data, std::size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) {
            hash_ ^= bytes[i];
            hash_ *= 1099511628211ull;
        }
    }
    template <typename T>
    void add(const T& value) {
        // Hashes the value's memory as it stands, so T has to be a plain value: a pointer or a
        // string would add addresses, which differ between runs.
        add(&value, sizeof(T));
    }
    std::uint64_t value() const { return hash_; }

  private:
    std::uint64_t hash_ = 14695981039346656037ull;
};

}  // namespace

void throwIfLoadFails(engine::World& world) {
    // The world keeps the scene it had and tells the player; a run has no player to tell, so it
    // stops with the file and the field.
    world.addLoadFailureListener(
        [](const std::string&, const std::string& error) { throw std::runtime_error(error); });
}

bool RaceObserver::autopilot() {
    if (autopilotOn_) return true;
    auto* input = world_->find<Korvath::InputSystem>();
    // The controls have not found their car yet. frame calls this every time, so the handover is
    // tried again on the next frame.
    if (!input || !input->controller) return false;
    input->setEnabled(false);
    if (engine::Object* player = world_->findWithTag("Player"))
        if (auto* driver = player->getComponent<Korvath::Car_AI>()) driver->setEnabled(true);
    autopilotOn_ = true;
    return true;
}

double RaceObserver::raceSeconds() const {
    // Stays 0 through the start sequence. With a release at 14 s, a world time of 104 s gives 90.
    return releasedAt_ < 0 ? 0.0 : world_->time().time - releasedAt_;
}

bool RaceObserver::frame() {
    auto* race = world_->find<Korvath::Race_Manager>();
    if (!race) return false;
    if (!started_) {
        // Asked again on each frame until the race can start, unless the fly-by is to be watched.
        if (auto* flyBy = world_->find<Korvath::Start_Cutscene>(); !watchFlyBy_ && flyBy && !race->canStart)
            flyBy->Skip_Cutscene();
        // canStart is read anew after the skip, and started_ makes sure the button is pressed only
        // once.
        if (race->canStart) {
            race->StartRace_Button();
            started_ = true;
        }
    }
    autopilot();
    // The race clock starts when the pause menu reports the race as started, not at the button
    // press, so the time between the two is left out.
    if (releasedAt_ < 0)
        if (auto* pause = world_->find<Korvath::Pause_Menu>(); pause && pause->raceIsStarted)
            releasedAt_ = world_->time().time;

    const auto& cars = race->cars();
    if (tracks_.size() != cars.size()) tracks_.assign(cars.size(), {});
    const double now = world_->time().time;
    bool allDone = !cars.empty();
    for (std::size_t i = 0; i < cars.size(); ++i) {
        engine::Object* car = cars[i].get();
        Track& t = tracks_[i];
        // An empty entry is passed over without clearing allDone, so it cannot keep the run from
        // ending.
        if (!car) continue;
        auto* progress = car->getComponent<Korvath::Car_Position>();
        auto* controller = car->getComponent<Korvath::TrubekController>();
        if (controller) t.topMph = std::max(t.topMph, double(controller->currentSpeed));
        if (progress && progress->currentLap != t.lastLap) {
            // The first lap change only starts the timing, as lapStart is still -1. If the lap
            // becomes 1 at 12 s and 2 at 75 s, the second change records a lap of 63 s.
            if (t.lapStart >= 0) {
                const double lap = now - t.lapStart;
                if (t.bestLap == 0 || lap < t.bestLap) t.bestLap = lap;
            }
            t.lapStart = now;
            t.lastLap = progress->currentLap;
        }
        const engine::vec3 p = car->transform().position();
        const engine::Ref<engine::Object>& slot =
            i < race->spawnPositions.size() ? race->spawnPositions[i] : engine::Ref<engine::Object>();
        // A slot at height 10 puts the floor at -50; without a slot the limit is measured from
        // height 0.
        const float floor = slot ? slot->transform().position().y - kFallenMetres : -kFallenMetres;
        // The sum is not finite if a coordinate is NaN or infinite, which the height test alone
        // would miss because comparing with NaN is false. leftWorld stays set, so each car is
        // logged once.
        if (!t.leftWorld && (p.y < floor || !std::isfinite(p.x + p.y + p.z))) {
            t.leftWorld = true;
            engine::logError("{} left the world at ({:.1f}, {:.1f}, {:.1f})",
                             progress ? progress->RacerName : car->name(), p.x, p.y, p.z);
        }
        if (!progress || !progress->finishedRace) allDone = false;
        if (progress && progress->finishedRace && i == 0) playerFinished_ = true;
    }
    // lastOrderAt_ begins at -1, so the first sample is taken as soon as the cars are released.
    if (releasedAt_ >= 0 && now - lastOrderAt_ >= 1.0) {
        lastOrderAt_ = now;
        // Turns the standings into indices of race->positions, the leader's first, which is the
        // form countPasses compares.
        std::vector<int> order;
        for (const auto& row : race->sortedPositions)
            for (std::size_t k = 0; k < race->positions.size(); ++k)
                if (race->positions[k] == row) order.push_back(static_cast<int>(k));
        countPasses(order);
    }
    return allDone;
}

void RaceObserver::countPasses(const std::vector<int>& order) {
    // The first sample has nothing to compare with and is only stored. Both lists must hold each
    // index from 0 to size - 1 once, since the values index was and is.
    if (order_.size() == order.size()) {
        // These map a car to its place. From {0, 1, 2} to {2, 0, 1}, was is {0, 1, 2} and is
        // becomes {1, 2, 0}: car 2 has passed both others, which adds one to playerPasses_ and one
        // to overtakes_.
        std::vector<int> was(order.size()), is(order.size());
        for (std::size_t p = 0; p < order.size(); ++p) {
            was[static_cast<std::size_t>(order_[p])] = static_cast<int>(p);
            is[static_cast<std::size_t>(order[p])] = static_cast<int>(p);
        }
        // Car 0 is the player's; every other pair that swapped places is one pass.
        for (std::size_t a = 0; a < order.size(); ++a)
            for (std::size_t b = a + 1; b < order.size(); ++b)
                if ((was[a] < was[b]) != (is[a] < is[b])) ++(a == 0 ? playerPasses_ : overtakes_);
    }
    order_ = order;
}

void RaceObserver::fill(RaceReport& report) const {
    // Cleared first, so a report that is filled twice does not list its cars twice.
    report.cars.clear();
    auto* race = world_->find<Korvath::Race_Manager>();
    if (!race) return;
    const auto& cars = race->cars();
    for (std::size_t i = 0; i < cars.size(); ++i) {
        engine::Object* car = cars[i].get();
        if (!car) continue;
        CarReport c;
        auto* progress = car->getComponent<Korvath::Car_Position>();
        if (progress) {
            c.name = progress->RacerName;
            c.finished = progress->finishedRace;
        }
        // Rows are matched by name, so the racers of one race need distinct names.
        for (std::size_t k = 0; k < race->sortedPositions.size(); ++k)
            if (race->sortedPositions[k]->Name == c.name) c.place = static_cast<int>(k);
        if (auto* driver = car->getComponent<Korvath::Car_AI>()) c.respawns = driver->respawnCount;
        if (i < tracks_.size()) {
            c.bestLap = tracks_[i].bestLap;
            c.topMph = tracks_[i].topMph;
            c.leftWorld = tracks_[i].leftWorld;
        }
        report.cars.push_back(c);
    }
    report.raceSeconds = raceSeconds();
    report.stateHash = stateHash();
    report.overtakes = overtakes_;
    report.playerPasses = playerPasses_;
}

std::uint64_t RaceObserver::stateHash() const {
    Fnv1a hash;
    hash.add(world_->time().fixedTime);
    auto* race = world_->find<Korvath::Race_Manager>();
    if (!race) return hash.value();
    for (const auto& ref : race->cars()) {
        const engine::Object* car = ref.get();
        if (!car) continue;
        // The floats go in bit for bit, so a difference in the last digit between two runs already
        // changes the hash.
        hash.add(car->transform().position());
        hash.add(car->transform().rotation());
        if (auto* body = car->getComponent<engine::RigidBody>()) hash.add(body->velocity());
        if (auto* progress = car->getComponent<Korvath::Car_Position>()) {
            hash.add(progress->currentLap);
            hash.add(progress->currentCheckpoint);
        }
        if (auto* driver = car->getComponent<Korvath::Car_AI>()) hash.add(driver->respawnCount);
    }
    return hash.value();
}

RaceReport runHeadlessRace(const RaceRunOptions& options) {
    if (options.level < 0 || options.level >= content::kLevelCount)
        throw std::invalid_argument(
            fmt::format("unknown level {} (there are {})", options.level, content::kLevelCount));
    if (options.fps <= 0) throw std::invalid_argument("--fps must be above 0");
    using Clock = std::chrono::steady_clock;
    const auto wallStart = Clock::now();
    // The counts are shared by the process; starting from zero makes the report cover this run
    // only.
    engine::Log::resetCounts();

    // A preferences folder of its own, removed afterwards.
    const engine::ScratchFolder folder("korvath-race");
    engine::Preferences prefs(folder.path());
    prefs.setInt(Korvath::Keys::CarId, options.car);
    engine::Input input;
    // Declared after the preferences and the input, so the world is destroyed before the services
    // it points to.
    engine::World world;
    engine::installPhysics(world);
    world.provide(&prefs);
    world.provide(&input);
    // Seeded before the scene loads, so random draws during loading follow the seed as well.
    world.random().reseed(options.seed);

    content::RaceSceneOptions scene;
    scene.dataDir = options.assetsDir.string();
    scene.visuals = false;
    content::registerRaceScene(world, options.level, scene);

    // Every frame advances the game by this fixed step, 1/60 s at 60 fps, however long it takes to
    // compute.
    const float dt = 1.0f / static_cast<float>(options.fps);
    const auto loadStart = Clock::now();
    // Has to be in place before the load, or a failure there would go unnoticed by the run.
    throwIfLoadFails(world);
    world.loadScene(content::raceSceneName(options.level));
    world.frame(dt);
    RaceReport report;
    report.loadSeconds = std::chrono::duration<double>(Clock::now() - loadStart).count();

    RaceObserver observer(world, options.flyBy);
    observer.frame();
    // The start sequence comes before the race clock. The bound is on unscaled time, which a
    // paused game (time scale 0 at a game over) still advances.
    const double limit = options.maxSeconds + 60.0;
    while (world.time().unscaledTime < limit && observer.raceSeconds() < options.maxSeconds) {
        input.beginFrame(dt);
        world.frame(dt);
        // frame must stand first: it sets the flag that playerFinished reads.
        if (observer.frame() || (options.untilPlayerFinishes && observer.playerFinished())) break;
    }
    observer.fill(report);
    report.wallSeconds = std::chrono::duration<double>(Clock::now() - wallStart).count();
    report.warnings = engine::Log::warnings();
    report.errors = engine::Log::errors();
    report.peakRssMb = peakRssMb();
    return report;
}

std::string toJson(const RaceReport& report, bool withFrames) {
    nlohmann::ordered_json j;
    j["race_seconds"] = report.raceSeconds;
    j["wall_seconds"] = report.wallSeconds;
    j["load_seconds"] = report.loadSeconds;
    // Written as a hex string, because JSON readers that hold numbers as doubles would round a
    // 64-bit value.
    j["state_hash"] = fmt::format("{:016x}", report.stateHash);
    // Makes a report without cars print an empty array instead of leaving the key out.
    j["cars"] = nlohmann::ordered_json::array();
    for (const CarReport& c : report.cars) {
        nlohmann::ordered_json car;
        car["name"] = c.name;
        car["finished"] = c.finished;
        // Places count from 0 inside the program and from 1 in the output.
        car["place"] = c.place + 1;
        car["best_lap"] = c.bestLap;
        car["top_mph"] = c.topMph;
        car["respawns"] = c.respawns;
        car["left_world"] = c.leftWorld;
        j["cars"].push_back(car);
    }
    j["overtakes"] = report.overtakes;
    j["player_passes"] = report.playerPasses;
    j["warnings"] = report.warnings;
    j["errors"] = report.errors;
    j["peak_rss_mb"] = report.peakRssMb;
    if (withFrames) {
        j["frame_ms"] = {{"median", report.frameMsMedian}, {"p99", report.frameMsP99}};
        j["render_size"] = {report.renderWidth, report.renderHeight};
        j["draw_calls"] = {{"max", report.drawCallsMax}, {"median", report.drawCallsMedian}};
    }
    return j.dump(2);
}

double peakRssMb() {
    // Where this file does not exist the loop ends at once and the result is 0.
    std::ifstream status("/proc/self/status");
    std::string line;
    // The six characters of the label are skipped, and strtod stops at the unit. The value is in
    // kB, so 262144 gives 256.
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::strtod(line.c_str() + 6, nullptr) / 1024.0;
    return 0.0;
}

}  // namespace app
