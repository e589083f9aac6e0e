#pragma once

#include "app/race_run.h"
#include "platform/launch_options.h"

#include <string>
#include <vector>

namespace playtest {

struct Shot {
    double seconds = 0;  // race seconds; 0 is the grid, just after the start button
    std::string file;
};

struct RenderOptions {
    bool enabled = false;
    bool renderGraph = false;
    int quality = -1;  // saved "QualityLevel"; -1 leaves the device's choice
    int width = 1280, height = 720;
    /// Saved "ResQuality": the 3D view draws at half, 0.7 or the whole of the picture's size, as
    /// the garage sets it. A new install saves 1.
    int resolution = 1;
    std::vector<Shot> shots;
};

/// The race of runHeadlessRace, drawn every frame offscreen through the game's runtime, with the
/// frame times measured with the GPU finished and pictures taken at the given race times.
app::RaceReport runRenderedRace(const app::RaceRunOptions& race, const RenderOptions& render,
                                platform::LaunchOptions launch);

}  // namespace playtest
