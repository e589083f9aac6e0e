#pragma once

#include <filesystem>
#include <string>

namespace platform {

/// How the game was started: the command line, with the folders resolved. The app provides it to
/// the world (`world.service<platform::LaunchOptions>()`), so components read it like any service.
struct LaunchOptions {
    std::filesystem::path dataDir;    // saved settings, screenshots, the endpoint's event log
    std::filesystem::path assetsDir;  // cars/, tracks/, remote_config.json
    std::filesystem::path shadersDir;
    std::string servicesUrl;  // empty: the built-in loopback endpoint
    bool touch = false;       // touch controls shown; the mouse acts as a finger
    bool renderGraph = false;
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
};

}  // namespace platform
