#pragma once
// The atoms of a SHELX .res or .ins file: name, element (by its SFAC number)
// and fractional coordinates, H atoms included; Q peaks and everything after
// END or HKLF are left out.
#include <istream>
#include <string>
#include <vector>

namespace vyr {

struct ResAtom {
    std::string label;    // as written, "C12A"
    std::string element;  // from SFAC, as "C" or "Cl"
    float frac[3] = {};   // free-variable coding resolved
    int line = 0;         // where the atom starts
};

// Throws ReadError "NAME: line N: cause".
std::vector<ResAtom> ParseResAtoms(std::istream& in, const std::string& name);

}  // namespace vyr
