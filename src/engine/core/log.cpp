#include "engine/core/log.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <string>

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

/// Length of the UTF-8 sequence at the start of `text` and its code point, or 0 when the bytes
/// are not well-formed UTF-8 (overlong forms and surrogates included).
std::size_t utf8Sequence(std::string_view text, char32_t& codePoint) {
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    const std::uint8_t lead = byte(0);
    std::size_t length = 0;
    char32_t minimum = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, minimum = 0x80, codePoint = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, minimum = 0x800, codePoint = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, minimum = 0x10000, codePoint = lead & 0x07u;
    } else {
        return 0;
    }
    if (text.size() < length) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0u) != 0x80u) return 0;
        codePoint = (codePoint << 6) | (byte(i) & 0x3Fu);
    }
    if (codePoint < minimum || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) return 0;
    return length;
}

/// Characters a terminal or a log reader acts on rather than shows: the C1 controls, the line
/// and paragraph separators and the bidirectional overrides, which can make a line read as
/// something else.
bool invisibleControl(char32_t c) {
    return (c >= 0x80 && c <= 0x9F) || c == 0x2028 || c == 0x2029 || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069);
}

bool printableAscii(char c) {
    return c >= 0x20 && c < 0x7F;
}

}  // namespace

std::string printableLogText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        const char c = text.front();
        if (printableAscii(c)) {
            out += c;
            text.remove_prefix(1);
            continue;
        }
        if (c == '\n' || c == '\r' || c == '\t') {
            out += c == '\n' ? "\\n" : c == '\r' ? "\\r" : "\\t";
            text.remove_prefix(1);
            continue;
        }
        char32_t codePoint = 0;
        const std::size_t length = utf8Sequence(text, codePoint);
        if (length == 0) {
            out += fmt::format("\\x{:02x}", static_cast<std::uint8_t>(c));
            text.remove_prefix(1);
        } else if (invisibleControl(codePoint)) {
            out += fmt::format("\\u{{{:04x}}}", static_cast<std::uint32_t>(codePoint));
            text.remove_prefix(length);
        } else {
            out.append(text.substr(0, length));
            text.remove_prefix(length);
        }
    }
    return out;
}

void Log::write(LogLevel level, std::string_view raw) {
    if (level == LogLevel::Warning) ++warningCount;
    if (level == LogLevel::Error) ++errorCount;
    // Messages carry text from files and hosts; one line each, with nothing a terminal would obey.
    const bool plain = std::all_of(raw.begin(), raw.end(), printableAscii);
    std::string escaped;
    if (!plain) escaped = printableLogText(raw);
    const std::string_view message = plain ? raw : std::string_view(escaped);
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
