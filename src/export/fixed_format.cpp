#include "export/fixed_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace vyr {

void AppendFixed(std::string& out, double v, int width, int decimals) {
    // The longest finite double in fixed notation with six decimals has 309
    // integer digits, a sign and a point: 317 characters.
    char buf[400];
    char* end;
    if (std::isnan(v)) {
        end = buf;
        if (std::signbit(v)) *end++ = '-';
        for (char c : {'n', 'a', 'n'}) *end++ = c;
    } else {
        end = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed,
                            std::clamp(decimals, 0, 17))
                  .ptr;
    }
    const int len = static_cast<int>(end - buf);
    if (width > len) out.append(static_cast<std::size_t>(width - len), ' ');
    out.append(buf, end);
}

}  // namespace vyr
