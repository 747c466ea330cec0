#pragma once
// The parts of a SHELXL LIST 6 .fcf (a CIF) a Fourier map needs: the cell, the
// symmetry operations and per reflection h k l, Fo², Fc and the phase of Fc.
#include <gemmi/symmetry.hpp>
#include <string>
#include <vector>

namespace vyr {

struct FcfReflection {
    int h = 0, k = 0, l = 0;
    double fo2 = 0;    // Fo² as measured (may be negative)
    double fc = 0;     // |Fc|
    double phase = 0;  // phase of Fc in degrees
};

struct FcfData {
    float cell[6] = {};          // a b c alpha beta gamma
    std::vector<gemmi::Op> ops;  // every operation of the space group, identity included
    std::vector<FcfReflection> reflections;
};

// Parses the text of an .fcf; throws ReadError "NAME: line N: cause" or "NAME: cause".
FcfData ParseFcf(const std::string& text, const std::string& name);

}  // namespace vyr
