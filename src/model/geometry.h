#pragma once
// Crystal geometry: conversions between fractional, Cartesian and grid
// coordinates, and the data derived from a map after it has been read.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "model/map_model.h"

namespace vyr {

class CDensityScene;

// Builds the row-major orthogonalisation matrix from a b c alpha beta gamma.
void CellToOrtho(const float cell[6], float ortho[9]);
void MultiplyMatVec(const float M[9], const float v[3], float out[3]);
void Invert3x3(const float M[9], float out[9]);
void FracToCart(const float f[3], const DensityMap& map, float out[3]);
void CartToFrac(const float c[3], const DensityMap& map, float out[3]);
void GridToCart(const float g[3], const DensityMap& map, float out[3]);
void CartToGrid(const float c[3], const DensityMap& map, float out[3]);
// Density of the primary map at a Cartesian point; -10000 outside its grid.
float DensityAt(const CDensityScene& scene, const float c[3]);
double Distance(const float p[3], const float q[3]);

// Minimum, maximum, mean and sigma, and the default levels, 2D height and flags.
void ComputeMapStatistics(DensityMap& map);
// The kind the reader stated (DensityMap::m_iKind); otherwise a difference map
// has a mean within a tenth of sigma of zero and others are density maps.
bool IsDifferenceMap(const DensityMap& map);
// The 2D-map height is a grid plane, 0 .. nz - 1 (0 for a map without planes).
// A height is limited where it enters, so that the contours, the frame, the
// POV-Ray file and 2D picking all use the same plane.
int Limited2DMapHeight(const DensityMap& map, std::int64_t height);
void Set2DMapHeight(DensityMap& map, std::int64_t height);

// Map types 2 and 3: the grid covers one cell periodically.
bool IsPeriodicCellMap(const DensityMap& map);
void ComputeCartesian(AtomList& atoms, const DensityMap& map);
// Returns the symbols that matched no element row, with their atom counts,
// in order of first appearance.
std::vector<std::pair<std::string, int>> AssignElements(const CDensityScene& scene,
                                                        AtomList& atoms);
// Assigns elements, then finds bonds. Stops at MAXBONDS and says so in *warning.
std::vector<std::pair<std::string, int>> FindBonds(const CDensityScene& scene, AtomList& atoms,
                                                   std::string* warning = nullptr);
void ComputeCellCorners(CDensityScene& scene, const DensityMap& map);

}  // namespace vyr
