#pragma once
// Arithmetic of the level-control dialog: scroll positions (0 ... 100) and
// level values of one map, the level texts, and the number parsing used by
// the dialog's fields. Plain functions, no window needed.
#include <optional>
#include <string>

namespace vyr {

constexpr int kLevelScrollMax = 100;

// Scroll position of a level: (level - min) * float(100 / (max - min)),
// truncated toward zero. Held inside 0 ... 100 (a level outside the map's
// range sits at the nearest end); a map whose maximum equals its minimum (or
// a value that is no number) puts the bar at 0.
int PositionFromLevel(float level, float mapMin, float mapMax);

// Level of a scroll position: position * float((max - min) * 0.01) + min.
float LevelFromPosition(int position, float mapMin, float mapMax);

// "%8.4f": the level text written on every scroll action.
std::string FormatLevelText(float level);

// 6 significant digits: a float written by the dialog's data exchange.
std::string FormatExchangeFloat(float value);

// atof: leading white space skipped, the longest decimal number at the start
// (exponent with E, e, D or d), 0.0 when there is none.
double ParseLeadingNumber(const std::string& text);

// The data exchange's reading of a float field: the whole text (blanks around
// it allowed) must be one decimal number within the float range.
std::optional<float> ParseExchangeFloat(const std::string& text);

// The data exchange's reading of an integer field: an optional sign and
// digits (blanks around them allowed) within the int range.
std::optional<int> ParseExchangeInt(const std::string& text);

// Limits an applied level into the map's range: a value that is not >= min
// (including a value that is no number) becomes min, a value > max becomes max.
float LimitLevel(float value, float mapMin, float mapMax);

}  // namespace vyr
