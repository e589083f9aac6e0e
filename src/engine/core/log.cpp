#include "engine/core/log.h"

#include <atomic>
#include <cstdio>
#include <mutex>

namespace engine {
namespace {

std::mutex sinkMutex;
Log::Sink sink;
std::atomic<bool> quiet{false};
std::atomic<int> warningCount{0};
std::atomic<int> errorCount{0};

const char* prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "";
        case LogLevel::Warning:
            return "warning: ";
        case LogLevel::Error:
            return "error: ";
    }
    return "";
}

}  // namespace

void Log::write(LogLevel level, std::string_view message) {
    if (level == LogLevel::Warning) ++warningCount;
    if (level == LogLevel::Error) ++errorCount;
    std::lock_guard lock(sinkMutex);
    if (sink) {
        sink(level, message);
        return;
    }
    if (level == LogLevel::Info && quiet) return;
    std::fprintf(stderr, "%s%.*s\n", prefix(level), static_cast<int>(message.size()), message.data());
}

void Log::setSink(Sink newSink) {
    std::lock_guard lock(sinkMutex);
    sink = std::move(newSink);
}

void Log::setQuiet(bool value) {
    quiet = value;
}
int Log::warnings() {
    return warningCount;
}
int Log::errors() {
    return errorCount;
}
void Log::resetCounts() {
    warningCount = 0;
    errorCount = 0;
}

}  // namespace engine
