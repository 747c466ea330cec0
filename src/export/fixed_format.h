#pragma once
// Fixed-point number text as printf "%f" and "%W.Df" write it in the "C" locale,
// whatever locale the process runs in.
#include <string>

namespace vyr {

// Appends v with `decimals` decimals (six unless told), right-aligned and
// blank-padded to `width` characters (no padding for width 0). "nan", "-nan",
// "inf", "-inf" as printf.
void AppendFixed(std::string& out, double v, int width = 0, int decimals = 6);

}  // namespace vyr
