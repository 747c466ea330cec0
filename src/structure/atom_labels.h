#pragma once
// Names and neighbours of atoms, as a crystallographer refers to them.
#include <string>

#include "model/map_model.h"

namespace vyr {

// The atom's own name where its file gave one (SHELX: "C12A"); otherwise the
// element symbol without blanks followed by the atom's serial number (value 2
// of its block), as "C12" or "O7".
std::string AtomLabel(const AtomRecord& atom);

struct NearestAtom {
    int index = -1;  // -1 when the list is empty
    double distance = 0;
};

// The atom of `atoms` nearest to the Cartesian point `cart` (the first of equals).
NearestAtom FindNearestAtom(const AtomList& atoms, const float cart[3]);

}  // namespace vyr
