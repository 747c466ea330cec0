#include "export/pov_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <string_view>

#include "export/atomic_file.h"
#include "model/data_files.h"
#include "model/geometry.h"
#include "model/scene.h"

namespace vyr {

namespace {

constexpr std::string_view kTerminator = "//END OF FILE";

std::string SystemError(const std::string& path, int err) {
    return path + ": " + std::strerror(err);
}

// Reads a whole regular file into *text; returns the error message or "".
std::string ReadWholeFile(const std::string& path, std::string* text) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return SystemError(path, errno);
    struct stat st;
    std::string error;
    if (fstat(fd, &st) != 0) {
        error = SystemError(path, errno);
    } else if (S_ISDIR(st.st_mode)) {
        error = SystemError(path, EISDIR);
    } else if (!S_ISREG(st.st_mode)) {
        error = path + ": not a regular file";
    }
    char buf[1 << 16];
    while (error.empty()) {
        const ssize_t n = read(fd, buf, sizeof buf);
        if (n == 0) break;
        if (n < 0) {
            if (errno != EINTR) error = SystemError(path, errno);
            continue;
        }
        text->append(buf, static_cast<std::size_t>(n));
    }
    close(fd);
    return error;
}

void PutPoint(TextOut& out, const float p[3]) {
    out.Put("< ");
    out.PutFixed(p[0]);
    out.Put(" , ");
    out.PutFixed(p[1]);
    out.Put(" , ");
    out.PutFixed(p[2]);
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
    const std::uint32_t n = std::min(set.m_iNcontourlines[level], set.m_iCapacity[level]);
    const ContourSegment* seg = set.m_segments[level];
    for (std::uint32_t s = 0; s < n; ++s) WritePovCylinder(seg[s].p0, seg[s].p1, "cylRadius", out);
}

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

std::string PovHeaderPart(const std::string& header) {
    std::string out;
    std::size_t pos = 0;
    while (pos < header.size()) {
        std::size_t end = header.find('\n', pos);
        const std::size_t next = end == std::string::npos ? header.size() : end + 1;
        if (end == std::string::npos) end = header.size();
        std::string_view line(header.data() + pos, end - pos);
        if (end < header.size() && !line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.substr(0, kTerminator.size()) == kTerminator) break;
        out.append(line);
        out.push_back('\n');
        pos = next;
    }
    return out;
}

PovHeaderText ReadPovHeader(const std::string& path) {
    PovHeaderText result;
    std::string header;
    result.error = ReadWholeFile(path, &header);
    if (!result.error.empty()) return result;
    result.text = PovHeaderPart(header);
    result.ok = true;
    return result;
}

void WritePovCylinder(const float p0[3], const float p1[3], const char* radius, TextOut& out) {
    const double dx = double{p1[0]} - p0[0];
    const double dy = double{p1[1]} - p0[1];
    const double dz = double{p1[2]} - p0[2];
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
        for (int level = 0; level < 3; ++level) {
            out.Put("union {\n");
            PutSegments(scene.m_Contours.m_contours2D[m], level, out);
            PutLevelColor(out, "pigment { color ", m, level, " } }\n");
        }
        const float h = static_cast<float>(map.m_i2DMapHeight);
        const float nx = static_cast<float>(map.m_iNx - 1);
        const float ny = static_cast<float>(map.m_iNy - 1);
        const float g[4][3] = {{0, 0, h}, {nx, 0, h}, {nx, ny, h}, {0, ny, h}};
        float f[4][3];
        for (int c = 0; c < 4; ++c) GridToCart(g[c], map, f[c]);
        out.Put("union {\n");
        for (int c = 0; c < 4; ++c) WritePovCylinder(f[c], f[(c + 1) % 4], "drawRadius", out);
        out.Put("pigment {color Gray80}}\n");
    }
}

void WritePovMatrix(const float modelview[16], TextOut& out) {
    out.Put("matrix <\n");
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
    out.Put("scale <1,1,-1>\n");
    out.Put("}\n");
}

ExportResult WritePovScene(const CDensityScene& scene, const float modelview[16],
                           const std::string& headerPath, const std::string& outPath) {
    ExportResult result;
    const std::string found = FindDataFile(kPovHeaderName);
    const std::string header = headerPath.empty() ? found : headerPath;
    const bool searched = header == found;  // the data folders were searched
    PovHeaderText head = ReadPovHeader(header);
    if (!head.ok) {
        result.error = head.error;
        if (searched) {
            result.error += " (looked for " + std::string(kPovHeaderName) + " in";
            const std::vector<std::string> folders = DataFolders();
            for (std::size_t i = 0; i < folders.size(); ++i)
                result.error += (i == 0 ? " " : ", ") + folders[i];
            result.error += ")";
        }
        return result;
    }
    AtomicFile file(outPath);
    if (!file.Open()) {
        result.error = file.Error();
        return result;
    }
    TextOut out(&file);
    out.Put(head.text);
    WritePovBody(scene, modelview, out);
    out.Flush();
    if (!file.Commit()) {
        result.error = file.Error();
        return result;
    }
    result.ok = true;
    return result;
}

}  // namespace vyr
