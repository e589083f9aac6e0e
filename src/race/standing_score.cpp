#include "race/standing_score.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace Korvath {

namespace {

// The largest float below 100000: with a distance under 0.004 m the subtraction would round up
// to 100000 and give the third piece a sixth digit, worth ten times a checkpoint.
constexpr float kMaxRemaining = 99999.9921875f;

template <typename T>
T parse(std::string_view text) {
    T value{};
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() ? value : T{};
}

}  // namespace

std::string formatStandingScore(int lap, int checkpoint, float distanceMetres) {
    float remaining = 100000.0f - std::max(distanceMetres, 0.0f);
    remaining = std::clamp(remaining, 0.0f, kMaxRemaining);

    std::array<char, 48> digits{};
    auto end =
        std::to_chars(digits.data(), digits.data() + digits.size(), remaining, std::chars_format::fixed).ptr;
    std::string_view third(digits.data(), static_cast<std::size_t>(end - digits.data()));
    std::size_t integerDigits = std::min(third.find('.'), third.size());

    std::string text = fmt::format("{:02}{:03}", lap, checkpoint);
    // Far from the next checkpoint the integer part is shorter than five digits; zeros keep every
    // piece at its place value.
    text.append(integerDigits < 5 ? 5 - integerDigits : 0, '0');
    text.append(third);
    return text;
}

float standingScore(std::string_view text) {
    return parse<float>(text);
}

double preciseStandingScore(std::string_view text) {
    return parse<double>(text);
}

}  // namespace Korvath
