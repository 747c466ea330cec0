/*
 * Checks that AtomLabel joins an atom's symbol, with its blanks dropped, to the serial kept in
 * iItem2. It also checks that FindNearestAtom gives index -1 when the list counts no atoms, and
 * otherwise the first atom at the least distance from a point.
 */
#include "structure/atom_labels.h"

#include <gtest/gtest.h>

#include <cstring>

namespace vyr {
namespace {

AtomRecord Atom(const char symbol[3], int serial, float x, float y, float z) {
    AtomRecord a{};
    // Only the two symbol characters are copied. The record was value-initialised, so any bytes
    // after them stay zero.
    std::memcpy(a.szSymbol, symbol, 2);
    a.iItem2 = serial;
    a.fCart[0] = x, a.fCart[1] = y, a.fCart[2] = z;
    return a;
}

TEST(AtomLabels, SymbolWithoutBlanksThenSerial) {
    EXPECT_EQ(AtomLabel(Atom("C ", 12, 0, 0, 0)), "C12");
    EXPECT_EQ(AtomLabel(Atom(" O", 7, 0, 0, 0)), "O7");
    EXPECT_EQ(AtomLabel(Atom("Si", 1, 0, 0, 0)), "Si1");
}

TEST(AtomLabels, NearestAtomAndDistance) {
    AtomRecord records[3] = {Atom("C ", 1, 0, 0, 0), Atom("N ", 2, 3, 4, 0),
                             Atom("O ", 3, 3, 4, 0)};
    AtomList atoms;
    atoms.m_iNatoms = 0;
    atoms.m_Atom = records;
    const float p[3] = {3, 4, 1};
    // Records are attached but m_iNatoms is 0, so the count alone decides that there is nothing to
    // search.
    EXPECT_EQ(FindNearestAtom(atoms, p).index, -1);
    atoms.m_iNatoms = 3;
    const NearestAtom n = FindNearestAtom(atoms, p);
    EXPECT_EQ(n.index, 1);  // the first of two atoms at the same distance
    // From (3,4,1) to atom 2 at (3,4,0) the distance is 1. Atom 3 is equally near but comes later.
    EXPECT_DOUBLE_EQ(n.distance, 1.0);
}

}  // namespace
}  // namespace vyr
