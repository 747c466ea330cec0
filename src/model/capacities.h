#pragma once
// Fixed capacities of the scene's storage.

namespace vyr {

constexpr int MAXGRID = 150;             // grid points per axis of a map
constexpr int MAXATOMS = 5000;           // atom records of an AtomList (atoms or peaks)
constexpr int MAXBONDS = 6000;           // bond records of an AtomList
constexpr int MAXELEMENTROWS = 200;      // element table rows; row 0 stays empty
constexpr int MAXCONTOURLINES = 500000;  // segment slots reserved per level list at the start

}  // namespace vyr
