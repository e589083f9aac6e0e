#pragma once

#include "platform/launch_options.h"

#include <optional>

namespace app {

/// Parses the game's command line. A bad option prints one clear line and gives nothing, and so
/// does --help after printing the usage; `exitCode` says which.
std::optional<platform::LaunchOptions> parseCommandLine(int argc, char** argv, int& exitCode);

/// Fills the folders that the command line left empty: assets and shaders from beside the
/// executable (or the source tree it was built from), the data folder from the platform.
void resolveFolders(platform::LaunchOptions& options, const char* argv0);

}  // namespace app
