#pragma once
#include <cstdint>

namespace vyr {

// One row of the element table (atompar2.txt).
struct ElementParams {
    std::int32_t iNumber;  // element number; equals the row position in a well-formed file
    float fBondRadius;     // bonding radius, angstrom
    float fCols14to16;     // stored as read, times 0.01
    float fCols21to23;     // stored as read, times 0.01
    float fBondTolerance;  // bond-length tolerance, angstrom
    char szSymbol[4];      // up to two characters, NUL-terminated; "C " keeps its blank
    float fCols38to47;     // stored as read
};
static_assert(sizeof(ElementParams) == 28);

}  // namespace vyr
