// korvath-playtest: drives the real game without a window.
//   race   one race of a shipped scene with the computer driving every car; prints a JSON report
//   script boots the game from the splash and runs a script of steps through the real input path

#include "app/command_line.h"
#include "app/race_run.h"
#include "content/look/quality_levels.h"
#include "render_race.h"
#include "script_runner.h"

#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include <cstdio>
#include <stdexcept>

namespace {

// Both conversions must succeed and both numbers be positive: "1280x720" gives 1280 and 720,
// "1280" fills only the width and is refused, and "0x720" fails the range test. The outputs may
// already be overwritten when this returns false.
bool parseSize(const std::string& text, int& width, int& height) {
    return std::sscanf(text.c_str(), "%dx%d", &width, &height) == 2 && width > 0 && height > 0;
}

// The text splits at its first colon, so the file name may hold further ones. A colon at either
// end is refused, which leaves neither the time nor the file name empty.
bool parseShot(const std::string& text, playtest::Shot& shot) {
    const auto colon = text.find(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 >= text.size()) return false;
    char* end = nullptr;
    shot.seconds = std::strtod(text.c_str(), &end);
    // strtod has to stop exactly at the colon: "12.5:a.png" passes with 12.5 seconds, while
    // "12s:a.png" stops at the "s" and is refused.
    if (end != text.c_str() + colon || shot.seconds < 0) return false;
    shot.file = text.substr(colon + 1);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Korvath Racing playtests"};
    // Exactly one subcommand must be given, which is why the code after the race branch can run
    // the script without testing for it.
    cli.require_subcommand(1);

    CLI::App* race = cli.add_subcommand("race", "one race with the computer driving every car");
    app::RaceRunOptions raceOptions;
    playtest::RenderOptions render;
    std::string size = "1280x720";
    std::vector<std::string> shots;
    std::uint64_t seed = 1;
    // Zero stands for "not given" and keeps the default limit in raceOptions.
    double seconds = 0;
    race->add_option("--level", raceOptions.level, "level, from 0")->required();
    race->add_option("--car", raceOptions.car, "the player's car, from 0");
    race->add_option("--seed", seed, "random seed");
    race->add_option("--fps", raceOptions.fps, "fixed frame rate");
    race->add_option("--quality", render.quality, "quality level")
        ->check(CLI::Range(0, content::kQualityLevelCount - 1));
    race->add_option("--size", size, "WxH of the offscreen picture");
    race->add_option("--resolution", render.resolution,
                     "saved resolution choice: 0 half, 1 0.7 (a new install's), 2 full size")
        ->check(CLI::Range(0, 2));
    race->add_flag("--render", render.enabled, "draw every frame offscreen and time it");
    race->add_flag("--render-graph", render.renderGraph, "draw through the render graph");
    race->add_flag("--fly-by", raceOptions.flyBy, "watch the fly-by before the start instead of skipping it");
    race->add_option("--seconds", seconds, "stop after this many race seconds");
    race->add_option("--shot", shots, "SECONDS:FILE, a picture at that race time (with --render)");

    CLI::App* script = cli.add_subcommand("script", "boot the game and run a script of steps");
    playtest::ScriptOptions scriptOptions;
    std::string scriptSize = "1280x720";
    script->add_option("file", scriptOptions.file, "script file")->required();
    script->add_option("--data-dir", scriptOptions.dataDir, "saved settings folder");
    script->add_option("--size", scriptSize, "WxH");
    script->add_flag("--touch", scriptOptions.touch, "touch controls");

    try {
        // A request for help also arrives as a ParseError; cli.exit prints the right text for each
        // case and gives the exit code.
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return cli.exit(e);
    }

    // From here on a bad value or a failed run is thrown, printed to stderr and turned into exit
    // code 2. A script step that fails gives 1 instead, returned by runScript.
    try {
        if (*race) {
            raceOptions.seed = seed;
            if (seconds > 0) raceOptions.maxSeconds = seconds;
            if (!parseSize(size, render.width, render.height))
                throw std::invalid_argument("--size takes WxH");
            for (const std::string& s : shots) {
                playtest::Shot shot;
                if (!parseShot(s, shot))
                    throw std::invalid_argument(fmt::format("--shot takes SECONDS:FILE, not '{}'", s));
                render.shots.push_back(shot);
            }
            // Only the rendered race receives the list of shots, so without this test a headless
            // run would drop them silently.
            if (!render.shots.empty() && !render.enabled)
                throw std::invalid_argument("--shot needs --render");
            platform::LaunchOptions launch;
            app::resolveFolders(launch, argv[0]);
            // Has to precede both kinds of run, since the headless one gets its folder from
            // raceOptions alone. That run takes no RenderOptions either, so size, quality and
            // resolution have no effect on it.
            raceOptions.assetsDir = launch.assetsDir;
            app::RaceReport report = render.enabled ? playtest::runRenderedRace(raceOptions, render, launch)
                                                    : app::runHeadlessRace(raceOptions);
            fmt::print("{}\n", app::toJson(report, render.enabled));
            return 0;
        }
        if (!parseSize(scriptSize, scriptOptions.width, scriptOptions.height))
            throw std::invalid_argument("--size takes WxH");
        return playtest::runScript(scriptOptions, argv[0]);
    } catch (const std::exception& e) {
        fmt::print(stderr, "korvath-playtest: {}\n", e.what());
        return 2;
    }
}
