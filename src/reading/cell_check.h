#pragma once
// Whether the crystal geometry of a map describes a real cell: the readers
// refuse a file whose cell or orthogonalisation matrix would make every
// conversion between fractional and Cartesian coordinates meaningless.
#include <string>

namespace vyr {

// What is wrong with the cell a b c alpha beta gamma (degrees), or "": every
// edge must be positive and the angles must span a volume.
std::string CellProblem(const float cell[6]);

// What is wrong with a row-major fractional-to-Cartesian matrix, or "": it
// must have a finite inverse.
std::string OrthoProblem(const float ortho[9]);

}  // namespace vyr
