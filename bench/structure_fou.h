#pragma once
// The real-structure 150^3 map (structure_map.h) as a FOU file of about
// 32 MB, for the benchmarks that run the program on a file.
#include <cstdio>
#include <filesystem>

#include "structure_map.h"

namespace vyr::bench {

// Writes the map into `folder` once and returns its path: box matrix, cell,
// axes, sizes, then per section k the nx * ny values (j fastest), as the
// FOU reader reads them.
inline std::filesystem::path WriteStructureFou(const std::filesystem::path& folder,
                                               const char* examplesDir) {
    const std::filesystem::path path = folder / "structure150.fou";
    if (std::filesystem::exists(path)) return path;
    auto scene = MakeStructureScene(examplesDir);
    const DensityMap& map = scene->m_Model[0].m_Map;
    const int n = map.m_iNx;
    const double s = kStructureSpacing, edge = (n - 1) * s;
    std::FILE* f = std::fopen(path.c_str(), "w");
    std::fprintf(f, "quartz Gaussian atoms, benchmark map\n%d x %d x %d\n", n, n, n);
    const double box[9] = {edge, 0, 0, 0, edge, 0, 0, 0, edge};
    for (double v : box) std::fprintf(f, "%.8f\n", v);
    std::fprintf(f, "0.0\n0.0\n0.0\ncell\n%.5f\n%.5f\n%.5f\n90\n90\n90\naxes\n", edge, edge, edge);
    for (int a = 0; a < 3; ++a) std::fprintf(f, "0.0\n%.6f\n%d.0\n%.6f\n", s, n, edge);
    std::fprintf(f, "sizes\n%d\n%d\n%d\n", n, n, n);
    for (int k = 0; k < n; ++k) {
        std::fprintf(f, "section %d of %d\nz = %.6f\n", k + 1, n, k * s);
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) std::fprintf(f, "%.6g\n", map.m_fGrid[i][j][k]);
    }
    std::fprintf(f, "atoms\n0\n14\n");
    std::fclose(f);
    return path;
}

}  // namespace vyr::bench
