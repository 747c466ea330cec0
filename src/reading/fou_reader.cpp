// Reader of "Asci FOU" map files: one value per line, the crystal geometry in a
// header of 38 lines, the grid section by section, then the atoms.
#include <algorithm>
#include <cstring>
#include <fstream>
#include <limits>
#include <string>

#include "model/capacities.h"
#include "model/scene.h"
#include "reading/cell_check.h"
#include "reading/map_lines.h"
#include "reading/map_read.h"
#include "reading/map_readers.h"

namespace vyr {

namespace {

constexpr const char* kHeader = "inside the header (lines 1 to 38)";
constexpr int kAtomLines = 14;

void ReadHeader(MapLines& lines, DensityMap& map) {
    lines.Skip(2, kHeader);
    for (float& v : map.m_fOrtho) v = lines.Float(kHeader);
    const std::string ortho = OrthoProblem(map.m_fOrtho);
    if (!ortho.empty()) lines.ThrowAtLine(ortho + " (lines 3 to 11)");
    for (float& v : map.m_fOriginShift) v = lines.Float(kHeader);
    lines.Skip(1, kHeader);
    for (float& v : map.m_fCell) v = lines.Float(kHeader);
    lines.Skip(1, kHeader);
    for (auto& axis : map.m_fAxis)
        for (float& v : axis) v = lines.Float(kHeader);
    lines.Skip(1, kHeader);
    map.m_iNx = CheckGridSize(lines, lines.Int(kHeader), 0);
    map.m_iNy = CheckGridSize(lines, lines.Int(kHeader), 1);
    // nz = 0: no sections, only the atoms.
    map.m_iNz = CheckGridSize(lines, lines.Int(kHeader), 2, true);
}

std::string SectionPlace(int k, int nz) {
    return "inside section " + std::to_string(k + 1) + " of " + std::to_string(nz) + " of the grid";
}

// Section k holds the grid plane with third index k, i outer and j inner.
void ReadGrid(MapLines& lines, DensityMap& map) {
    LineReader& reader = lines.Reader();
    GridPlanes* grid = map.m_fGrid;
    const int nx = map.m_iNx, ny = map.m_iNy, nz = map.m_iNz;
    std::string_view line;
    for (int k = 0; k < nz; ++k) {
        if (!reader.Skip(2)) lines.ThrowEnds(SectionPlace(k, nz));
        for (int i = 0; i < nx; ++i) {
            for (int j = 0; j < ny; ++j) {
                if (!reader.Next(line)) lines.ThrowEnds(SectionPlace(k, nz));
                grid[i][j][k] = lines.Number(line);
            }
        }
    }
}

void ReadSymbol(std::string_view line, char symbol[4]) {
    std::memset(symbol, 0, 4);
    for (std::size_t n = 0; n < 2 && n < line.size(); ++n) symbol[n] = line[n];
}

std::string AtomPlace(std::int64_t a, std::int64_t count) {
    return "inside atom " + std::to_string(a + 1) + " of " + std::to_string(count);
}

void ReadAtom(MapLines& lines, AtomRecord& atom, std::int64_t a, std::int64_t count) {
    auto next = [&]() {
        std::string_view line;
        if (!lines.Reader().Next(line)) lines.ThrowEnds(AtomPlace(a, count));
        return line;
    };
    ReadSymbol(next(), atom.szSymbol);
    std::memset(atom.szLabel, 0, sizeof atom.szLabel);
    const std::int64_t item2 = lines.Integer(next());
    atom.iItem2 = static_cast<std::int32_t>(std::clamp<std::int64_t>(
        item2, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
    atom.fItem3 = lines.Number(next());
    next();  // label
    for (float& v : atom.fFrac) v = lines.Number(next());
    atom.fItem8 = lines.Number(next());
    for (float& v : atom.fItems9to14) v = lines.Number(next());
    atom.fCart[0] = atom.fCart[1] = atom.fCart[2] = 0;
    atom.iElement = 0;  // set by the element assignment
}

// After the grid: a skipped line, the atom count, the values per atom, the
// atom blocks. A file that ends before the count has no atoms.
void ReadAtoms(MapLines& lines, AtomList& atoms) {
    atoms.m_iNatoms = 0;
    atoms.m_iNbonds = 0;
    std::string_view line;
    if (!lines.Reader().Next(line) || !lines.Reader().Next(line)) return;
    const std::int64_t count = lines.Integer(line);
    if (count < 0) lines.ThrowAtLine("atom count " + std::to_string(count) + " is negative");
    if (count > MAXATOMS)
        lines.ThrowAtLine("atom count " + std::to_string(count) + " exceeds the limit of " +
                          std::to_string(MAXATOMS));
    if (count == 0) return;
    // 14 values or fewer (a negative count included) add no lines to a block.
    const std::int64_t perAtom = lines.Int("before the number of values per atom");
    const std::int64_t extra = perAtom > kAtomLines ? perAtom - kAtomLines : 0;
    for (std::int64_t a = 0; a < count; ++a) {
        ReadAtom(lines, atoms.m_Atom[a], a, count);
        if (extra > 0 && !lines.Reader().Skip(extra)) lines.ThrowEnds(AtomPlace(a, count));
    }
    atoms.m_iNatoms = static_cast<std::int32_t>(count);
}

}  // namespace

ReadResult ReadFouStream(CDensityScene& scene, std::istream& in, const std::string& name, int m) {
    return RunMapRead(scene, name, m, [&](MapModel& model) {
        MapLines lines(in, name);
        model.m_Map.m_iMapType = 0;
        ReadHeader(lines, model.m_Map);
        ReadGrid(lines, model.m_Map);
        ReadAtoms(lines, model.m_Structure);
        return lines.NonNumberWarning();
    });
}

ReadResult ReadFouMap(CDensityScene& scene, const std::string& path, int m) {
    return ReadMapAtPath(path, [&](std::istream& in) { return ReadFouStream(scene, in, path, m); });
}

}  // namespace vyr
