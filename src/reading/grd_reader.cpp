// Reader of GSAS GRD map files: a title, the cell, the grid sizes, then one
// value per line with the third index fastest. The grid spans one cell.
#include <cmath>
#include <fstream>
#include <string>

#include "model/geometry.h"
#include "model/scene.h"
#include "reading/cell_check.h"
#include "reading/map_lines.h"
#include "reading/map_read.h"
#include "reading/map_readers.h"

namespace vyr {

namespace {

// Place text used when the header ends early.
constexpr const char* kHeader = "inside the header (lines 1 to 3)";

// Scans up to six numbers from the cell line and reports how many were found when there are fewer.
void ReadCell(MapLines& lines, DensityMap& map) {
    const std::string_view line = lines.Line(kHeader);
    const char* p = line.data();
    const char* end = p + line.size();
    int found = 0;
    while (found < 6 && ScanFloat(p, end, map.m_fCell[found])) ++found;
    if (found < 6)
        lines.ThrowAtLine("expected six cell parameters a b c alpha beta gamma, found " +
                          std::to_string(found));
    std::string problem = CellProblem(map.m_fCell);
    // The matrix is built and checked only from a cell that passed.
    if (problem.empty()) {
        CellToOrtho(map.m_fCell, map.m_fOrtho);
        problem = OrthoProblem(map.m_fOrtho);
    }
    if (!problem.empty()) lines.ThrowAtLine(problem);
}

// The three sizes must all be on one line; each is then checked per axis.
void ReadSizes(MapLines& lines, DensityMap& map) {
    const std::string_view line = lines.Line(kHeader);
    const char* p = line.data();
    const char* end = p + line.size();
    std::int64_t size[3] = {};
    int found = 0;
    while (found < 3 && ScanInt(p, end, size[found])) ++found;
    if (found < 3)
        lines.ThrowAtLine("expected three grid sizes nx ny nz, found " + std::to_string(found));
    map.m_iNx = CheckGridSize(lines, size[0], 0);
    map.m_iNy = CheckGridSize(lines, size[1], 1);
    map.m_iNz = CheckGridSize(lines, size[2], 2);
}

// The third index runs fastest. When input ends early, the count of values read is reported: e.g.
// for a 10x10x10 grid, ending at i=1, j=2, k=3 gives (1*10+2)*10+3 = 123 of 1000.
void ReadGrid(MapLines& lines, DensityMap& map) {
    LineReader& reader = lines.Reader();
    GridPlanes* grid = map.m_fGrid;
    const int nx = map.m_iNx, ny = map.m_iNy, nz = map.m_iNz;
    std::string_view line;
    for (int i = 0; i < nx; ++i) {
        for (int j = 0; j < ny; ++j) {
            float* row = grid[i][j];
            for (int k = 0; k < nz; ++k) {
                if (!reader.Next(line)) {
                    // The counts are computed in long so large grid products do not overflow int.
                    const long done = (static_cast<long>(i) * ny + j) * nz + k;
                    lines.ThrowEnds("inside the grid, after " + std::to_string(done) + " of its " +
                                    std::to_string(static_cast<long>(nx) * ny * nz) + " values");
                }
                row[k] = lines.Number(line);
            }
        }
    }
}

}  // namespace

// Order matters: the title is skipped, then the cell, the sizes and the grid follow one after
// another. The file has no atoms.
ReadResult ReadGrdStream(CDensityScene& scene, std::istream& in, const std::string& name, int m) {
    return RunMapRead(scene, name, m, [&](MapModel& model) {
        MapLines lines(in, name);
        DensityMap& map = model.m_Map;
        map.m_iMapType = 1;
        lines.Skip(1, kHeader);
        ReadCell(lines, map);
        for (float& s : map.m_fOriginShift) s = 0.5f;
        ReadSizes(lines, map);
        for (auto& axis : map.m_fAxis) {
            axis[0] = 0.0f;
            axis[1] = 0.1f;
            axis[2] = 1.0f;
            axis[3] = 0.1f;
        }
        ReadGrid(lines, map);
        model.m_Structure.m_iNatoms = 0;
        model.m_Structure.m_iNbonds = 0;
        return lines.NonNumberWarning();
    });
}

ReadResult ReadGrdMap(CDensityScene& scene, const std::string& path, int m) {
    return ReadMapAtPath(path, [&](std::istream& in) { return ReadGrdStream(scene, in, path, m); });
}

}  // namespace vyr
