/*
 * Reports a fatal message, then leaves through std::exit, which skips the callers' local
 * destructors.
 */
#include "engine/host/startup_error.h"

#include <fmt/format.h>

#include <cstdio>
#include <cstdlib>

namespace engine {

void exitWithStartupError(std::string_view message) {
    fmt::print(stderr, "korvath: {}\n", message);
    std::fflush(stderr);
    std::exit(1);
}

}  // namespace engine
