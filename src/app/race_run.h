#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {
class World;
}

namespace app {

/// One race of the shipped scene with the computer driving every car, the player's too.
struct RaceRunOptions {
    int level = 0;
    int car = 0;  // saved "CarID" of the player's car
    std::uint64_t seed = 1;
    int fps = 60;                      // fixed frame rate of the run
    double maxSeconds = 900;           // game seconds after which the run stops, finished or not
    bool untilPlayerFinishes = false;  // stop once the player's car is home
    bool flyBy = false;                // watch the fly-by before the start instead of skipping it
    std::filesystem::path assetsDir = "assets";
};

struct CarReport {
    std::string name;
    bool finished = false;
    int place = 0;       // 0-based, in the final standings
    double bestLap = 0;  // seconds; 0 when no lap was completed
    double topMph = 0;
    int respawns = 0;
    bool leftWorld = false;  // fell below the terrain or left its bounds
};

struct RaceReport {
    double raceSeconds = 0;  // game time from the release to the end of the run
    double wallSeconds = 0;
    double loadSeconds = 0;
    std::uint64_t stateHash = 0;
    std::vector<CarReport> cars;
    /// Passes between two computer cars: each time one moves ahead of another in the standings,
    /// sampled once a second so that two cars side by side do not count as many passes.
    int overtakes = 0;
    int playerPasses = 0;  // the same, for passes the player's car makes or suffers
    int warnings = 0;
    int errors = 0;
    double peakRssMb = 0;
    // With drawing only.
    double frameMsMedian = 0, frameMsP99 = 0;
    int renderWidth = 0, renderHeight = 0;      // the 3D view's resolution while drawing
    int drawCallsMax = 0, drawCallsMedian = 0;  // of every frame drawn from the first after loading
};

/// From now on a scene load that fails in `world` throws std::runtime_error with its reason (the
/// file and the field), out of the frame that met it: a run stops at once with one line.
void throwIfLoadFails(engine::World& world);

/// Watches a race scene that is loaded in `world`: skips the fly-by unless asked to watch it,
/// starts the race through the start button once the start panel is up, hands the player's car to
/// its computer driver, and records laps, speeds, respawns and cars that leave the world. Call
/// `frame` after each world frame.
class RaceObserver {
  public:
    explicit RaceObserver(engine::World& world, bool watchFlyBy = false)
        : world_(&world), watchFlyBy_(watchFlyBy) {}

    /// Returns true once every car has done its laps.
    bool frame();
    bool playerFinished() const { return playerFinished_; }
    /// Takes the player's car from the controls and gives it to its computer driver (once the
    /// controls have found the car).
    bool autopilot();
    bool started() const { return started_; }
    double raceSeconds() const;
    void fill(RaceReport& report) const;
    /// A hash of every car's pose, speed and progress: equal for equal seeds and frame times.
    std::uint64_t stateHash() const;

  private:
    struct Track {
        int lastLap = 0;
        double lapStart = -1;
        double bestLap = 0;
        double topMph = 0;
        bool leftWorld = false;
    };
    engine::World* world_;
    bool watchFlyBy_ = false;
    bool started_ = false;
    bool autopilotOn_ = false;
    bool playerFinished_ = false;
    double releasedAt_ = -1;
    double lastOrderAt_ = -1;
    std::vector<int> order_;  // racer IDs in place order at the last sample
    int overtakes_ = 0, playerPasses_ = 0;
    std::vector<Track> tracks_;
    void countPasses(const std::vector<int>& order);
};

/// A headless race (no window, no drawing, no sound) of the scene of `options.level`.
RaceReport runHeadlessRace(const RaceRunOptions& options);

/// The report as the playtest prints it: one JSON object.
std::string toJson(const RaceReport& report, bool withFrames);

/// Resident-set peak of this process in MB.
double peakRssMb();

}  // namespace app
