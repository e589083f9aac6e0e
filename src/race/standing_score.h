#pragma once

#include <string>
#include <string_view>

namespace Korvath {

/// The progress text a car reports to the standings every 0.1 s: its lap (at least two digits),
/// its last checkpoint (at least three digits) and 100000 minus the metres to its next
/// checkpoint (five integer digits and the shortest fraction that reads back as the same
/// 32-bit float). Read as one decimal number it grows as the car gets on.
std::string formatStandingScore(int lap, int checkpoint, float distanceMetres);

/// The score as the standings row keeps it: the text read into a 32-bit float. Cars on the same
/// lap and checkpoint tie in this form when they are a few metres apart (8 m on lap 1, 32 m on
/// lap 3), so places are decided with `preciseStandingScore`.
float standingScore(std::string_view text);

/// The text read at its full precision; 0 for a text that is not a number.
double preciseStandingScore(std::string_view text);

}  // namespace Korvath
