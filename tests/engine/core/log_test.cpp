/*
 * Feeds awkward messages to the log and compares the lines that reach the sink with their expected
 * escaped form. Each case goes through both the formatting call and the plain write, since both
 * must escape alike.
 */
#include "engine/core/log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

/// Lines as the sink receives them; standard error gets the same text.
class LogLines {
  public:
    LogLines() {
        // Copies the text, as the view need not outlive the call. The sink holds this object's
        // address, so the destructor has to remove it.
        Log::setSink([this](LogLevel, std::string_view line) { lines.emplace_back(line); });
    }
    ~LogLines() { Log::setSink({}); }
    std::vector<std::string> lines;
};

TEST(Log, EveryLineCarriesPrintableTextOnly) {
    const struct {
        const char* name;
        std::string message;
        std::string logged;
    } cases[] = {
        {"plain text is kept", "http: GET http://127.0.0.1:8080/ failed",
         "http: GET http://127.0.0.1:8080/ failed"},
        {"a line break from a command line", "services at http://a\nerror: forged line",
         "services at http://a\\nerror: forged line"},
        {"carriage return and tab", "a\rb\tc", "a\\rb\\tc"},
        {"a terminal escape from a host", "Remote config: \x1b[2J\x1b]0;title\x07",
         "Remote config: \\x1b[2J\\x1b]0;title\\x07"},
        {"zero byte and delete", std::string("a\0b\x7f", 4), "a\\x00b\\x7f"},
        {"bytes that are not UTF-8", "\xff\xfe \xc3 \xe2\x82 \xc0\xaf \xed\xa0\x80",
         "\\xff\\xfe \\xc3 \\xe2\\x82 \\xc0\\xaf \\xed\\xa0\\x80"},
        {"UTF-8 text is kept", "Caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8f\x81",
         "Caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8f\x81"},
        {"Unicode controls that break or reorder a line",
         "a\xc2\x9b"
         "b\xe2\x80\xa8"
         "c\xe2\x80\xae"
         "d",
         "a\\u{009b}b\\u{2028}c\\u{202e}d"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LogLines log;
        logWarning("{}", c.message);
        Log::write(LogLevel::Info, c.message);
        ASSERT_EQ(log.lines.size(), 2u);
        EXPECT_EQ(log.lines[0], c.logged);
        EXPECT_EQ(log.lines[1], c.logged);
    }
}

}  // namespace
}  // namespace engine
