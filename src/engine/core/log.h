#pragma once

#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Info, Warning, Error };

/// The engine log: one line a message to standard error, with counts that playtests report.
/// A sink may be installed to capture lines (tests read what was logged). Both see printable
/// text only: whatever else a message holds is escaped (see printableLogText).
class Log {
  public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void write(LogLevel level, std::string_view message);
    static void setSink(Sink sink);    ///< Replaces the standard-error sink; an empty sink restores it.
    static void setQuiet(bool quiet);  ///< Quiet drops Info lines from standard error, not from the counts.
    static int warnings();
    static int errors();
    static void resetCounts();
};

/// `text` with every byte that would not show as itself escaped: line breaks and tabs as \n, \r
/// and \t, other control bytes and bytes that are not UTF-8 as \xNN, and Unicode controls that
/// reorder or break a line as \u{NNNN}. Other UTF-8 text is kept.
std::string printableLogText(std::string_view text);

template <typename... Args>
void logInfo(fmt::format_string<Args...> format, Args&&... args) {
    Log::write(LogLevel::Info, fmt::format(format, std::forward<Args>(args)...));
}
template <typename... Args>
void logWarning(fmt::format_string<Args...> format, Args&&... args) {
    Log::write(LogLevel::Warning, fmt::format(format, std::forward<Args>(args)...));
}
template <typename... Args>
void logError(fmt::format_string<Args...> format, Args&&... args) {
    Log::write(LogLevel::Error, fmt::format(format, std::forward<Args>(args)...));
}

}  // namespace engine
