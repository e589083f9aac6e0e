/*
 * Turns the command line into LaunchOptions in two steps. parseCommandLine reads the flags and
 * reports problems through its exit code, then resolveFolders fills in the folders that are still
 * empty, so a folder given by the caller wins over the ones found here.
 */
#include "app/command_line.h"

#include "engine/host/window.h"

#include <SDL2/SDL.h>
#include <CLI/CLI.hpp>

#include <cstdio>

namespace app {

std::optional<platform::LaunchOptions> parseCommandLine(int argc, char** argv, int& exitCode) {
    platform::LaunchOptions options;
    CLI::App cli("Korvath Racing", "korvath");
    std::string dataDir;
    std::string size;
    cli.add_option("--data-dir", dataDir, "Folder for saved settings and progress");
    cli.add_option("--size", size, "Window size, WxH");
    cli.add_flag("--fullscreen", options.fullscreen, "Fill the screen");
    cli.add_flag("--touch", options.touch, "Touch controls; the mouse acts as a finger");
    cli.add_option("--services-url", options.servicesUrl,
                   "Host for the connectivity probe, remote configuration and analytics");
    cli.add_flag("--render-graph", options.renderGraph, "Draw through the render graph");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        // CallForHelp derives from ParseError, so its handler has to come first; otherwise --help
        // would end as an error with code 2.
        std::fputs(cli.help().c_str(), stdout);
        exitCode = 0;
        return std::nullopt;
    } catch (const CLI::ParseError& e) {
        std::fprintf(stderr, "korvath: %s\n", e.what());
        exitCode = 2;
        return std::nullopt;
    }
    // Without --size the width and height keep the defaults of LaunchOptions.
    if (!size.empty()) {
        const auto parsed = engine::parseWindowSize(size);
        if (!parsed) {
            std::fprintf(stderr, "korvath: --size takes WxH, for example 1280x720, not \"%s\"\n",
                         size.c_str());
            exitCode = 2;
            return std::nullopt;
        }
        options.width = parsed->x;
        options.height = parsed->y;
    }
    options.dataDir = dataDir;
    exitCode = 0;
    return options;
}

namespace {

/// The first of the candidate folders that holds `marker`.
std::filesystem::path firstWith(std::initializer_list<std::filesystem::path> candidates, const char* marker) {
    for (const auto& c : candidates) {
        std::error_code ec;
        // An empty candidate is skipped because it would test the working directory. The error
        // code makes an unreadable folder count as a miss instead of throwing.
        if (!c.empty() && std::filesystem::exists(c / marker, ec)) return c;
    }
    return {};
}

}  // namespace

void resolveFolders(platform::LaunchOptions& options, const char* argv0) {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::weakly_canonical(argv0 ? argv0 : "", ec);
    const std::filesystem::path besideExe = exe.parent_path();
    const std::filesystem::path sourceTree = KORVATH_SOURCE_DIR;
    // Only shaders is looked for, and assets is then taken from the same root. With no match root
    // is empty and both become relative to the working directory.
    const std::filesystem::path root = firstWith({besideExe, besideExe.parent_path(), sourceTree}, "shaders");
    if (options.shadersDir.empty()) options.shadersDir = root / "shaders";
    if (options.assetsDir.empty()) options.assetsDir = root / "assets";
    if (options.dataDir.empty()) {
        if (char* pref = SDL_GetPrefPath("Korvath", "Racing")) {
            // SDL allocated the string, so it is copied into the path before it is freed.
            options.dataDir = pref;
            SDL_free(pref);
        } else {
            options.dataDir = std::filesystem::current_path(ec) / "korvath-data";
        }
    }
    std::filesystem::create_directories(options.dataDir, ec);
}

}  // namespace app
