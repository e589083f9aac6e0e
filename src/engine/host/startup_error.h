#pragma once

#include <string_view>

namespace engine {

/// Ends a start that cannot go on: one line "korvath: <message>" on standard error, exit code 1.
[[noreturn]] void exitWithStartupError(std::string_view message);

}  // namespace engine
