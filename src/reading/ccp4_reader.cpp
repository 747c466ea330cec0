// Reader of CCP4/MRC maps through gemmi: modes 0, 1, 2 and 6, any axis order
// and start, an asymmetric unit expanded to the whole cell by its space group.
// The map becomes a periodic cell map (type 2); an axis of more than MAXGRID
// points is sampled at every k-th point from index 0.
#include <cmath>
#include <cstdint>
#include <exception>
#include <fstream>
#include <gemmi/ccp4.hpp>
#include <limits>
#include <string>
#include <vector>

#include "model/capacities.h"
#include "model/geometry.h"
#include "model/scene.h"
#include "reading/map_read.h"
#include "reading/map_readers.h"
#include "reading/read_error.h"

namespace vyr {

namespace {

// The fixed size of the header; the data begins after it, plus the extra length that CheckHeader
// reads.
constexpr std::size_t kHeaderBytes = 1024;
constexpr std::size_t kSignatureAt = 208;

// Every failure of this reader is thrown as a ReadError whose message starts with the file name.
[[noreturn]] void Fail(const std::string& name, const std::string& cause) {
    throw ReadError{name + ": " + cause};
}

// 0 marks a mode that has no reader here; CheckHeader refuses it.
std::size_t BytesPerValue(int mode) {
    switch (mode) {
        case 0:
            return 1;
        case 1:
        case 6:
            return 2;
        case 2:
            return 4;
        default:
            return 0;
    }
}

// Gives the English ordinal for the sampling warning: 1st, 22nd, 103rd, while 11, 12, 13 and 112
// take "th".
std::string Ordinal(int k) {
    const char* suffix = (k % 100 >= 11 && k % 100 <= 13) ? "th"
                         : k % 10 == 1                    ? "st"
                         : k % 10 == 2                    ? "nd"
                         : k % 10 == 3                    ? "rd"
                                                          : "th";
    return std::to_string(k) + suffix;
}

// Checks what gemmi takes on trust before it allocates: the sizes, the mode,
// that the file holds every value, and that the cell can be filled.
void CheckHeader(const gemmi::Ccp4<float>& head, std::size_t fileBytes, const std::string& name) {
    // The sizes are read from header word 1 on and the cell sampling from word 8 on; both must be
    // at least 1 per axis, which also keeps the point products below positive.
    const std::array<int, 3> size = head.header_3i32(1);
    const std::array<int, 3> cell = head.header_3i32(8);
    const char* axisName = "abc";
    for (int a = 0; a < 3; ++a) {
        if (size[a] < 1) Fail(name, "grid size " + std::to_string(size[a]) + " is not positive");
        if (cell[a] < 1)
            Fail(name, "cell sampling " + std::to_string(cell[a]) + " along " + axisName[a] +
                           " is not positive");
    }
    // gemmi adds each start to its size in int.
    const std::array<int, 3> start = head.header_3i32(5);
    // Widening to 64 bits lets the sum be compared with the int limit without overflowing itself.
    for (int a = 0; a < 3; ++a)
        if (std::int64_t(start[a]) + size[a] > std::numeric_limits<int>::max())
            Fail(name, "start " + std::to_string(start[a]) + " of the map's axis " +
                           std::to_string(a + 1) + " is beyond the range of grid indices");
    const int mode = head.header_i32(4);
    const std::size_t bytes = BytesPerValue(mode);
    if (bytes == 0)
        Fail(name, "mode " + std::to_string(mode) + " is not a mode Vyr reads (0, 1, 2 or 6)");
    const std::uint64_t points = std::uint64_t(size[0]) * size[1] * size[2];
    const std::uint64_t dataStart = kHeaderBytes + std::uint64_t(std::max(0, head.header_i32(24)));
    // Testing dataStart first keeps the unsigned subtraction from wrapping, and dividing the
    // remaining bytes avoids multiplying points by bytes; with word 24 at 0, 1,000 four-byte
    // values need at least 5,024 bytes.
    if (dataStart > fileBytes || points > (fileBytes - dataStart) / bytes)
        Fail(name, "ends inside the data: " + std::to_string(points) + " values of " +
                       std::to_string(bytes) + " bytes announced");
    const std::uint64_t cellPoints = std::uint64_t(cell[0]) * cell[1] * cell[2];
    const gemmi::SpaceGroup* sg = gemmi::find_spacegroup_by_number(head.header_i32(23));
    // An unknown space group number counts as one image.
    const std::uint64_t images = sg ? sg->operations().order() : 1;
    // gemmi's symmetry expansion of a part of the cell wraps an image's index
    // once: the sampling must suit the space group (sizes its translations
    // divide, equal sizes along axes the symmetry exchanges).
    bool partOfCell = false;
    for (int i = 0; i < 3; ++i) {
        const int axis = head.header_i32(17 + i) - 1;
        // An axis number outside 1 to 3, or a size smaller than the cell sampling along its axis,
        // marks a map that covers only part of the cell, which then needs the grid factor check.
        partOfCell = partOfCell || axis < 0 || axis > 2 || size[i] < cell[axis];
    }
    try {
        if (partOfCell) gemmi::check_grid_factors(sg, cell);
    } catch (const std::exception& e) {
        Fail(name, "cell sampling " + std::to_string(cell[0]) + " x " + std::to_string(cell[1]) +
                       " x " + std::to_string(cell[2]) + " does not suit space group " +
                       std::to_string(head.header_i32(23)) + ": " + e.what());
    }
    // For example, a 100 x 100 x 100 cell needs 1,000,000 points: 250,000 stored points pass with
    // 4 operations and fail with 2.
    if (cellPoints > points * images)
        Fail(name, "the map's " + std::to_string(points) + " points and " + std::to_string(images) +
                       " symmetry operations cannot fill a cell of " + std::to_string(cellPoints) +
                       " points");
    const gemmi::UnitCell& uc = head.grid.unit_cell;
    // The negated test also refuses a NaN volume.
    if (!(uc.volume > 0) || !std::isfinite(uc.volume))
        Fail(name, "the cell (" + std::to_string(uc.a) + ", " + std::to_string(uc.b) + ", " +
                       std::to_string(uc.c) + ", " + std::to_string(uc.alpha) + ", " +
                       std::to_string(uc.beta) + ", " + std::to_string(uc.gamma) +
                       ") has no volume");
}

// The whole cell, in x, y, z order (u fastest), every point set.
gemmi::Grid<float> ReadCell(const std::string& bytes, const std::string& name,
                            gemmi::Ccp4<float>& map) {
    // The size is checked before compare, which would throw for a start position beyond a shorter
    // string.
    if (bytes.size() < kHeaderBytes) Fail(name, "ends inside the 1024-byte header");
    if (bytes.compare(kSignatureAt, 4, "MAP ") != 0)
        Fail(name, "no \"MAP \" at byte 208: not a CCP4/MRC map");
    try {
        gemmi::MemoryStream head(bytes.data(), bytes.size());
        // Only the header is parsed here, so CheckHeader can refuse bad sizes before
        // read_ccp4_from_memory allocates the grid.
        map.read_ccp4_header(head, name);
        CheckHeader(map, bytes.size(), name);
        map.read_ccp4_from_memory(bytes.data(), bytes.size(), name);
        std::size_t nan = 0;
        // NaN values are counted before setup, which fills the points it cannot reach with NaN, so
        // the two cases get separate messages.
        for (float v : map.grid.data) nan += std::isnan(v) ? 1 : 0;
        if (nan > 0) Fail(name, std::to_string(nan) + " values are not numbers (NaN)");
        map.setup(NAN, gemmi::MapSetup::Full);
    } catch (const ReadError&) {
        // This reader's own errors pass through unchanged; only gemmi's exceptions are wrapped
        // with the file name.
        throw;
    } catch (const std::exception& e) {
        Fail(name, e.what());
    }
    // Any NaN left now is a cell point that neither the stored data nor a symmetry image set.
    std::size_t missing = 0;
    for (float v : map.grid.data) missing += std::isnan(v) ? 1 : 0;
    if (missing > 0)
        Fail(name, std::to_string(missing) + " of the cell's " +
                       std::to_string(map.grid.data.size()) +
                       " points are neither in the map nor symmetry images of its points");
    return std::move(map.grid);
}

std::string Title(const gemmi::Ccp4<float>& map) {
    // A header word 56 below 1 gives no title; otherwise the title is the 80 characters from word
    // 57, without trailing blanks and NULs.
    if (map.header_i32(56) < 1) return "";
    std::string label = map.header_str(57, 80);
    while (!label.empty() && (label.back() == ' ' || label.back() == '\0')) label.pop_back();
    return label;
}

}  // namespace

ReadResult ReadCcp4Stream(CDensityScene& scene, std::istream& in, const std::string& name, int m) {
    std::vector<std::string> warnings;
    // The lambda fills the model that RunMapRead hands it; warnings are kept outside it and added
    // only to a successful result.
    ReadResult result = RunMapRead(scene, name, m, [&](MapModel& model) {
        const std::string bytes = ReadAllBytes(in, name);
        gemmi::Ccp4<float> ccp4;
        const gemmi::Grid<float> cell = ReadCell(bytes, name, ccp4);
        DensityMap& map = model.m_Map;
        map.m_iMapType = 2;
        map.m_iKind = 0;
        map.m_strTitle = Title(ccp4);
        // Header floats 11 to 16 give a, b, c, alpha, beta and gamma for the orthogonalisation
        // matrix.
        for (int a = 0; a < 6; ++a) map.m_fCell[a] = ccp4.header_float(11 + a);
        CellToOrtho(map.m_fCell, map.m_fOrtho);
        for (float& s : map.m_fOriginShift) s = 0.5f;
        const int full[3] = {cell.nu, cell.nv, cell.nw};
        int step[3], kept[3];
        for (int a = 0; a < 3; ++a) {
            // The step is the smallest stride that keeps at most MAXGRID points: a full count up
            // to MAXGRID gives step 1 and every point, 2·MAXGRID gives step 2 and MAXGRID points,
            // and 2·MAXGRID + 1 gives step 3.
            step[a] = (full[a] + MAXGRID - 1) / MAXGRID;
            kept[a] = (full[a] + step[a] - 1) / step[a];
            map.m_fAxis[a][0] = 0.0f;
            // The spacing in fractions of the cell is step / full, so the kept points stay at
            // their true positions; the last two slots record full and step.
            map.m_fAxis[a][1] = static_cast<float>(double(step[a]) / full[a]);
            map.m_fAxis[a][2] = static_cast<float>(full[a]);
            map.m_fAxis[a][3] = static_cast<float>(step[a]);
            if (step[a] > 1)
                warnings.push_back(name + ": " + std::to_string(full[a]) + " points along " +
                                   "abc"[a] + ", more than " + std::to_string(MAXGRID) +
                                   ": kept every " + Ordinal(step[a]) +
                                   " point (k = " + std::to_string(step[a]) + ")");
        }
        map.m_iNx = kept[0];
        map.m_iNy = kept[1];
        map.m_iNz = kept[2];
        // Sampling starts at index 0 and takes every step-th point; index_q takes u, v and w
        // indices of the whole cell.
        for (int i = 0; i < kept[0]; ++i)
            for (int j = 0; j < kept[1]; ++j)
                for (int k = 0; k < kept[2]; ++k)
                    map.m_fGrid[i][j][k] =
                        cell.data[cell.index_q(i * step[0], j * step[1], k * step[2])];
        // A CCP4 map carries no atoms, and the scratch model may still hold counts from an earlier
        // read.
        model.m_Structure.m_iNatoms = 0;
        model.m_Structure.m_iNbonds = 0;
        return std::string();
    });
    // This reader's warnings go before any already in the result.
    if (result.ok)
        result.warnings.insert(result.warnings.begin(), warnings.begin(), warnings.end());
    return result;
}

ReadResult ReadCcp4Map(CDensityScene& scene, const std::string& path, int m) {
    // The path also serves as the name in messages.
    return ReadMapAtPath(path,
                         [&](std::istream& in) { return ReadCcp4Stream(scene, in, path, m); });
}

}  // namespace vyr
