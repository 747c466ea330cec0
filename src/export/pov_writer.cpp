/*
 * Writes a POV-Ray scene file: the user's header up to its terminator, then one union holding
 * peaks, optional bonds and atoms, an optional unit cell, contour and 2D-map unions and the view
 * matrix, followed by a z flip. WritePovScene first checks that every position it will write is
 * finite, then that the header opens, and only then creates the output. It streams everything
 * through TextOut into an AtomicFile and commits only if no non-finite number was written. Every
 * count taken from the scene is clamped to its storage before use.
 */
#include "export/pov_writer.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <string_view>

#include "export/atomic_file.h"
#include "model/data_files.h"
#include "model/geometry.h"
#include "model/scene.h"
#include "reading/regular_file.h"

namespace vyr {

namespace {

void PutPoint(TextOut& out, const float p[3]) {
    out.Put("< ");
    out.PutFixed(p[0]);
    out.Put(" , ");
    out.PutFixed(p[1]);
    out.Put(" , ");
    out.PutFixed(p[2]);
    // The trailing comma lets the next item (another point or a radius name) follow directly, as
    // POV-Ray's sphere and cylinder syntax expects.
    out.Put(" > , ");
}

void PutSphereStart(TextOut& out, const float c[3]) {
    out.Put("sphere {");
    PutPoint(out, c);
}

// Valid counts never exceed the storage behind them; a corrupt count is cut.
int Clamp(int n, int capacity) {
    return std::clamp(n, 0, capacity);
}

void PutSegments(const ContourSet& set, int level, TextOut& out) {
    // The smaller of the stored count and the capacity, so a corrupt count never reads past the
    // segment storage.
    const std::uint32_t n = std::min(set.m_iNcontourlines[level], set.m_iCapacity[level]);
    const ContourSegment* seg = set.m_segments[level];
    for (std::uint32_t s = 0; s < n; ++s) WritePovCylinder(seg[s].p0, seg[s].p1, "cylRadius", out);
}

// The 2D-map frame of a map: grid (0, 0, h) to (nx - 1, ny - 1, h) in Cartesian.
void FrameCorners(const DensityMap& map, float f[4][3]) {
    // For a 10 x 8 map the grid corners are (0, 0, h), (9, 0, h), (9, 7, h) and (0, 7, h), then
    // converted to Cartesian.
    const float h = static_cast<float>(map.m_i2DMapHeight);
    const float nx = static_cast<float>(map.m_iNx - 1);
    const float ny = static_cast<float>(map.m_iNy - 1);
    const float g[4][3] = {{0, 0, h}, {nx, 0, h}, {nx, ny, h}, {0, ny, h}};
    for (int c = 0; c < 4; ++c) GridToCart(g[c], map, f[c]);
}

bool Finite(const float* v, int n) {
    for (int i = 0; i < n; ++i)
        if (!std::isfinite(v[i])) return false;
    return true;
}

// Every segment of one level has finite end points.
bool SegmentsFinite(const ContourSet& set, int level) {
    const std::uint32_t n = std::min(set.m_iNcontourlines[level], set.m_iCapacity[level]);
    const ContourSegment* seg = set.m_segments[level];
    for (std::uint32_t s = 0; s < n; ++s)
        if (!Finite(seg[s].p0, 3) || !Finite(seg[s].p1, 3)) return false;
    return true;
}

// Builds a colour name such as "Map1Level2Color" between the two given texts, so m 1 and level 2
// give "pigment { color Map1Level2Color}}\n".
void PutLevelColor(TextOut& out, const char* before, int m, int level, const char* after) {
    out.Put(before);
    out.Put("Map");
    out.Put(std::to_string(m));
    out.Put("Level");
    out.Put(std::to_string(level));
    out.Put("Color");
    out.Put(after);
}

}  // namespace

void WritePovCylinder(const float p0[3], const float p1[3], const char* radius, TextOut& out) {
    const double dx = double{p1[0]} - p0[0];
    const double dy = double{p1[1]} - p0[1];
    const double dz = double{p1[2]} - p0[2];
    // Cylinders of length 0.001 or less are skipped; the negated comparison also skips a NaN
    // length. The difference is taken in double.
    if (!(std::sqrt(dx * dx + dy * dy + dz * dz) > 0.001)) return;
    out.Put("cylinder{");
    PutPoint(out, p0);
    PutPoint(out, p1);
    out.Put(radius);
    out.Put("}\n");
}

void WritePovPeaks(const CDensityScene& scene, TextOut& out) {
    const AtomList& peaks = scene.m_Peaks;
    const int n = Clamp(peaks.m_iNatoms, MAXATOMS);
    for (int i = 0; i < n; ++i) {
        PutSphereStart(out, peaks.m_Atom[i].fCart);
        out.Put("AtomRadiusForQ  pigment {color ColorForQ}}\n");
    }
}

void WritePovBonds(const CDensityScene& scene, TextOut& out) {
    const AtomList& s = scene.m_Model[0].m_Structure;
    const int natoms = Clamp(s.m_iNatoms, MAXATOMS);
    const int nbonds = Clamp(s.m_iNbonds, MAXBONDS);
    out.Put("union {\n");
    for (int b = 0; b < nbonds; ++b) {
        const BondRecord& bond = s.m_Bond[b];
        // Bonds naming an atom outside the clamped atom list are skipped rather than read out of
        // range.
        if (bond.iAtom1 < 0 || bond.iAtom1 >= natoms || bond.iAtom2 < 0 || bond.iAtom2 >= natoms)
            continue;
        WritePovCylinder(s.m_Atom[bond.iAtom1].fCart, s.m_Atom[bond.iAtom2].fCart, "bondcylRadius",
                         out);
    }
    out.Put("pigment {color Gray70}\n");
    out.Put("}\n");
}

void WritePovAtoms(const CDensityScene& scene, TextOut& out) {
    const AtomList& s = scene.m_Model[0].m_Structure;
    const int n = Clamp(s.m_iNatoms, MAXATOMS);
    for (int i = 0; i < n; ++i) {
        const AtomRecord& atom = s.m_Atom[i];
        const char* sym = atom.szSymbol;
        // At most two characters of the symbol, stopping at its NUL: "C" gives "AtomRadiusForC"
        // and "Fe" gives "AtomRadiusForFe"; an empty symbol gives "AtomRadiusFor".
        const std::string_view symbol(sym, sym[0] == '\0' ? 0 : (sym[1] == '\0' ? 1 : 2));
        PutSphereStart(out, atom.fCart);
        out.Put("AtomRadiusFor");
        out.Put(symbol);
        out.Put(" pigment {color ColorFor");
        out.Put(symbol);
        out.Put("}}\n");
    }
}

void WritePovUnitCell(const CDensityScene& scene, TextOut& out) {
    // Corners 0 to 3 and 4 to 7 form two closed loops of four edges, and corner i is joined to
    // corner i + 4, giving the 12 edges.
    static constexpr int kEdges[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                                          {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
    out.Put("union {\n");
    for (const auto& e : kEdges)
        WritePovCylinder(scene.m_fCellCorner[e[0]], scene.m_fCellCorner[e[1]], "drawRadius", out);
    out.Put("pigment {color Gray80}}\n");
}

void WritePovContours(const CDensityScene& scene, TextOut& out) {
    for (int m = 0; m < 2; ++m) {
        for (int level = 0; level < 3; ++level) {
            // Each visible level gets its own union so that it carries its own colour name.
            if (!scene.m_Model[m].m_Map.m_bLevelVisible[level]) continue;
            out.Put("union {\n");
            PutSegments(scene.m_Contours.m_contours3D[m], level, out);
            PutLevelColor(out, "pigment { color ", m, level, "}}\n");
        }
    }
}

void WritePov2DMaps(const CDensityScene& scene, TextOut& out) {
    for (int m = 0; m < 2; ++m) {
        const DensityMap& map = scene.m_Model[m].m_Map;
        if (!map.m_b2DMapShown) continue;
        // All three levels of a shown 2D map are written whatever their 3D visibility, then the
        // map's frame.
        for (int level = 0; level < 3; ++level) {
            out.Put("union {\n");
            PutSegments(scene.m_Contours.m_contours2D[m], level, out);
            PutLevelColor(out, "pigment { color ", m, level, " } }\n");
        }
        float f[4][3];
        FrameCorners(map, f);
        out.Put("union {\n");
        for (int c = 0; c < 4; ++c) WritePovCylinder(f[c], f[(c + 1) % 4], "drawRadius", out);
        out.Put("pigment {color Gray80}}\n");
    }
}

void WritePovMatrix(const float modelview[16], TextOut& out) {
    out.Put("matrix <\n");
    // Takes the first three entries of each of the four columns, 12 numbers in all; the last line
    // ends without a comma.
    for (int col = 0; col < 4; ++col) {
        const float* v = modelview + 4 * col;
        out.PutFixed(v[0]);
        out.Put(" , ");
        out.PutFixed(v[1]);
        out.Put(" , ");
        out.PutFixed(v[2]);
        out.Put(col < 3 ? " ,\n" : "  \n");
    }
    out.Put(">\n");
}

void WritePovBody(const CDensityScene& scene, const float modelview[16], TextOut& out) {
    out.Put("union {\n");
    out.Put("union {\n");
    WritePovPeaks(scene, out);
    if (scene.m_bMoleculeVisible) {
        WritePovBonds(scene, out);
        WritePovAtoms(scene, out);
    }
    if (scene.m_bUnitCellVisible) WritePovUnitCell(scene, out);
    WritePovContours(scene, out);
    WritePov2DMaps(scene, out);
    WritePovMatrix(modelview, out);
    out.Put("}\n");
    // Mirrors the whole scene in z after the view matrix is applied.
    out.Put("scale <1,1,-1>\n");
    out.Put("}\n");
}

// Returns a name for the first object with a non-finite coordinate, or an empty string; it applies
// the same visibility conditions as WritePovBody, and bonds are covered by the atom check because
// cylinders use atom positions.
std::string NonFinitePovObject(const CDensityScene& scene, const float modelview[16]) {
    if (!Finite(modelview, 16)) return "the view matrix";
    const AtomList& peaks = scene.m_Peaks;
    for (int i = 0; i < Clamp(peaks.m_iNatoms, MAXATOMS); ++i)
        if (!Finite(peaks.m_Atom[i].fCart, 3)) return "peak " + std::to_string(i + 1);
    if (scene.m_bMoleculeVisible) {
        const AtomList& atoms = scene.m_Model[0].m_Structure;
        for (int i = 0; i < Clamp(atoms.m_iNatoms, MAXATOMS); ++i)
            if (!Finite(atoms.m_Atom[i].fCart, 3)) return "atom " + std::to_string(i + 1);
    }
    // Eight corners of three floats each, 24 values in all.
    if (scene.m_bUnitCellVisible && !Finite(&scene.m_fCellCorner[0][0], 24)) return "the unit cell";
    static const char* const kMap[2] = {"primary", "secondary"};
    for (int m = 0; m < 2; ++m) {
        const DensityMap& map = scene.m_Model[m].m_Map;
        for (int level = 0; level < 3; ++level) {
            const bool written3D = map.m_bLevelVisible[level] != 0;
            if ((written3D && !SegmentsFinite(scene.m_Contours.m_contours3D[m], level)) ||
                (map.m_b2DMapShown && !SegmentsFinite(scene.m_Contours.m_contours2D[m], level)))
                return std::string("a contour of the ") + kMap[m] + " map";
        }
        if (map.m_b2DMapShown) {
            float f[4][3];
            FrameCorners(map, f);
            if (!Finite(&f[0][0], 12))
                return std::string("the 2D-map frame of the ") + kMap[m] + " map";
        }
    }
    return "";
}

std::string PovHeaderPath(const std::string& headerPath) {
    // An empty path means the header found among the data files under kPovHeaderName.
    return headerPath.empty() ? FindDataFile(kPovHeaderName) : headerPath;
}

Result CheckPovHeader(const std::string& headerPath) {
    const std::string header = PovHeaderPath(headerPath);
    int probe = -1;
    Result result = OpenRegularFile(header, probe);
    // The file is opened only to prove that it can be; it is reopened for the copy.
    if (probe >= 0) close(probe);
    // The searched folders are listed only when the path is the one FindDataFile gives.
    if (!result.ok && header == FindDataFile(kPovHeaderName)) {
        result.error += " (looked for " + std::string(kPovHeaderName) + " in";
        const std::vector<std::string> folders = DataFolders();
        for (std::size_t i = 0; i < folders.size(); ++i)
            result.error += (i == 0 ? " " : ", ") + folders[i];
        result.error += ")";
    }
    return result;
}

Result WritePovScene(const CDensityScene& scene, const float modelview[16],
                     const std::string& headerPath, const std::string& outPath) {
    Result result;
    const std::string notFinite = NonFinitePovObject(scene, modelview);
    if (!notFinite.empty()) {
        result.error =
            outPath + ": not written: " + notFinite + " has a position that is not a finite number";
        return result;
    }
    // The header is opened before the output is created, so that a missing
    // header leaves no output.
    const Result headerFound = CheckPovHeader(headerPath);
    if (!headerFound.ok) return headerFound;
    AtomicFile file(outPath);
    if (!file.Open()) {
        result.error = file.Error();
        return result;
    }
    TextOut out(&file);
    // The header path is resolved the same way as in CheckPovHeader.
    const Result copied = CopyPovHeader(PovHeaderPath(headerPath), out);
    if (!copied.ok) {
        // AbortWith keeps this message (unless the file already holds an error) and removes the
        // temporary file.
        file.AbortWith(copied.error);
        result.error = file.Error();
        return result;
    }
    WritePovBody(scene, modelview, out);
    out.Flush();
    if (out.WroteNonFinite())
        file.AbortWith(outPath + ": not written: the scene holds a number that is not finite");
    if (!file.Commit()) {
        result.error = file.Error();
        return result;
    }
    result.ok = true;
    return result;
}

}  // namespace vyr
