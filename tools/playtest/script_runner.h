#pragma once

#include <string>

namespace playtest {

struct ScriptOptions {
    std::string file;
    std::string dataDir;  // empty: a scratch folder, removed afterwards
    int width = 1280, height = 720;
    bool touch = false;
};

/// Boots the game from the splash offscreen and runs the script's steps, one a line, through the
/// real input path. Returns 0 when every step passed; a failed step prints its line and returns 1.
int runScript(const ScriptOptions& options, const char* argv0);

}  // namespace playtest
