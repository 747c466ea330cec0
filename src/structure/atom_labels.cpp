/*
 * Builds the display names of atoms and finds the atom nearest to a point by a linear scan over
 * the list.
 */
#include "structure/atom_labels.h"

#include <cstring>

#include "model/geometry.h"

namespace vyr {

std::string AtomLabel(const AtomRecord& atom) {
    // The label field holds at most 4 characters and need not be NUL-terminated.
    if (atom.szLabel[0] != '\0') return std::string(atom.szLabel, strnlen(atom.szLabel, 4));
    std::string label;
    for (char c : atom.szSymbol)
        if (c != ' ' && c != '\0') label += c;
    return label + std::to_string(atom.iItem2);
}

NearestAtom FindNearestAtom(const AtomList& atoms, const float cart[3]) {
    NearestAtom best;
    for (int i = 0; i < atoms.m_iNatoms; ++i) {
        const double d = Distance(atoms.m_Atom[i].fCart, cart);
        // The strict comparison keeps the first of equal distances. The negative index makes the
        // first atom the starting best.
        if (best.index < 0 || d < best.distance) best = {i, d};
    }
    return best;
}

}  // namespace vyr
