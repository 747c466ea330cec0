// Renders an exported scene with POV-Ray itself and the shipped header, and
// checks the picture: no parse or render error, the peaks where the screen's
// projection puts them, the level colours where the contours are, nothing
// nearer than the screen's near clipping plane.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "contour/tracer.h"
#include "export/pov_writer.h"
#include "model/data_files.h"
#include "model/geometry.h"
#include "model/scene.h"

namespace vyr {
namespace {

namespace fs = std::filesystem;

constexpr int kW = 320;
constexpr int kH = 240;

struct Image {
    int w = 0, h = 0;
    std::vector<unsigned char> rgb;
    const unsigned char* At(int x, int y) const { return &rgb[3 * (std::size_t(y) * w + x)]; }
};

// Binary PPM (P6) with POV-Ray's comment lines.
bool ReadPpm(const std::string& path, Image* img) {
    std::ifstream in(path, std::ios::binary);
    std::string token;
    std::vector<int> header;
    while (header.size() < 4 && in >> token) {
        if (token[0] == '#') {
            std::getline(in, token);
            continue;
        }
        if (header.empty() && token == "P6") {
            header.push_back(6);
            continue;
        }
        header.push_back(std::stoi(token));
    }
    if (header.size() < 4 || header[0] != 6 || header[3] != 255) return false;
    in.get();  // the single blank after the maximum value
    img->w = header[1];
    img->h = header[2];
    img->rgb.resize(std::size_t(3) * img->w * img->h);
    in.read(reinterpret_cast<char*>(img->rgb.data()), std::streamsize(img->rgb.size()));
    return bool(in);
}

enum Hue { kNone, kGreen, kBlue, kRed, kYellow };

Hue HueOf(const unsigned char* p) {
    const int r = p[0], g = p[1], b = p[2];
    if (g > 50 && 2 * r < g && 2 * b < g) return kGreen;
    if (b > 50 && 2 * r < b && 2 * g < b) return kBlue;
    if (r > 50 && 2 * g < r && 2 * b < r) return kRed;
    if (r > 50 && g > 50 && 2 * b < std::min(r, g)) return kYellow;
    return kNone;
}

// Where the screen's perspective projection puts an eye-frame point, in pixel
// coordinates of a kW x kH window (column and row of pixel centres).
void Project(const float p[3], double* col, double* row) {
    const double s = 22.5 / (22.5 - p[2]) * kH / 12.0;  // the shorter side spans 12 units
    *col = kW / 2.0 + p[0] * s - 0.5;
    *row = kH / 2.0 - p[1] * s - 0.5;
}

bool HasNearby(const Image& img, double col, double row, Hue hue, int radius) {
    const int c0 = int(std::lround(col)), r0 = int(std::lround(row));
    for (int y = r0 - radius; y <= r0 + radius; ++y)
        for (int x = c0 - radius; x <= c0 + radius; ++x)
            if (x >= 0 && y >= 0 && x < img.w && y < img.h && HueOf(img.At(x, y)) == hue)
                return true;
    return false;
}

// A Gaussian blob on a 13^3 axis-aligned grid from -3 to 3: its three levels
// are nested shells of radius about 3.2, 2.0 and 1.3.
void MakeBlobMap(CDensityScene& scene) {
    MapModel& model = scene.m_Model[0];
    DensityMap& map = model.m_Map;
    map.m_iMapType = 0;
    map.m_iNx = map.m_iNy = map.m_iNz = 13;
    for (auto& axis : map.m_fAxis) {
        axis[0] = -3;
        axis[1] = 0.5f;
    }
    for (int i = 0; i < 13; ++i)
        for (int j = 0; j < 13; ++j)
            for (int k = 0; k < 13; ++k) {
                const float g[3] = {float(i), float(j), float(k)};
                float c[3];
                GridToCart(g, map, c);
                const double r2 = c[0] * c[0] + c[1] * c[1] + c[2] * c[2];
                map.m_fGrid[i][j][k] = float(10 * std::exp(-r2 / (2 * 1.5 * 1.5)));
            }
    ComputeMapStatistics(map);
    map.m_i2DMapHeight = 6;  // the slice through the centre, z = 0
    model.m_bLoaded = 1;
    scene.m_bMapLoaded = 1;
    // The secondary map is empty but shows its levels: empty unions must parse.
    for (auto& visible : scene.m_Model[1].m_Map.m_bLevelVisible) visible = 1;
}

void AddAtom(AtomList& list, const char* symbol, float x, float y, float z) {
    AtomRecord& a = list.m_Atom[list.m_iNatoms++];
    std::memcpy(a.szSymbol, symbol, 2);
    a.fCart[0] = x;
    a.fCart[1] = y;
    a.fCart[2] = z;
}

// Renders dir/scene.pov at kW x kH into *img with the installed POV-Ray,
// failing the test on an error.
void RenderPov(const fs::path& dir, Image* img) {
    const std::string command = "cd '" + dir.string() + "' && HOME='" + dir.string() +
                                "' povray +Iscene.pov +Oscene.ppm +FP +W" + std::to_string(kW) +
                                " +H" + std::to_string(kH) +
                                " -D -V +L/usr/share/povray-3.7/include >povray.log 2>&1";
    const int status = std::system(command.c_str());
    std::ifstream logFile(dir / "povray.log");
    std::stringstream log;
    log << logFile.rdbuf();
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << log.str();
    EXPECT_EQ(log.str().find("Parse Error"), std::string::npos) << log.str();
    ASSERT_TRUE(ReadPpm((dir / "scene.ppm").string(), img));
    ASSERT_EQ(img->w, kW);
    ASSERT_EQ(img->h, kH);
}

fs::path FreshDir(const std::string& name) {
    const fs::path dir =
        fs::temp_directory_path() / ("vyr_povray_" + name + "_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

TEST(PovRayRender, ExportedSceneRendersLikeTheScreen) {
    if (std::system("command -v povray >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "povray not installed";
    const std::string header = FindDataFile(kPovHeaderName);
    ASSERT_TRUE(fs::exists(header)) << header;

    const fs::path dir = FreshDir("screen");

    CDensityScene scene;
    MakeBlobMap(scene);
    ASSERT_FALSE(BuildContours(scene).overflow);
    const ContourSet& c3 = scene.m_Contours.m_contours3D[0];
    for (int level = 0; level < 3; ++level) ASSERT_GT(c3.m_iNcontourlines[level], 20u);

    const float peaks[2][3] = {{6.5f, 0, 0}, {-5, 3, 5}};
    for (const auto& p : peaks) AddAtom(scene.m_Peaks, "Q ", p[0], p[1], p[2]);
    AtomList& atoms = scene.m_Model[0].m_Structure;
    AddAtom(atoms, "Fe", -6, -4.5f, 0);
    AddAtom(atoms, "C ", 6, -4.5f, 0);
    AddAtom(atoms, "Cl", 6.5f, -4.5f, 0);
    atoms.m_Bond[atoms.m_iNbonds++] = {0, 1};
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    const std::string pov = (dir / "scene.pov").string();
    const Result written = WritePovScene(scene, identity, header, pov);
    ASSERT_TRUE(written.ok) << written.error;

    Image img;
    RenderPov(dir, &img);
    if (HasFatalFailure()) return;

    // Each peak's yellow pixels are centred where the screen draws it.
    for (const auto& p : peaks) {
        double col, row;
        Project(p, &col, &row);
        double sx = 0, sy = 0;
        int n = 0;
        for (int y = int(row) - 12; y <= int(row) + 12; ++y)
            for (int x = int(col) - 12; x <= int(col) + 12; ++x)
                if (x >= 0 && y >= 0 && x < kW && y < kH && HueOf(img.At(x, y)) == kYellow) {
                    sx += x;
                    sy += y;
                    ++n;
                }
        ASSERT_GT(n, 10) << p[0] << " " << p[1] << " " << p[2];
        EXPECT_NEAR(sx / n, col, 1.0);
        EXPECT_NEAR(sy / n, row, 1.0);
    }

    // The contours show in their level's colour where the screen draws them.
    const Hue hues[3] = {kGreen, kBlue, kRed};
    for (int level = 0; level < 3; ++level) {
        int seen = 0;
        const std::uint32_t n = c3.m_iNcontourlines[level];
        for (std::uint32_t s = 0; s < n; ++s) {
            const ContourSegment& seg = c3.m_segments[level][s];
            const float mid[3] = {(seg.p0[0] + seg.p1[0]) / 2, (seg.p0[1] + seg.p1[1]) / 2,
                                  (seg.p0[2] + seg.p1[2]) / 2};
            double col, row;
            Project(mid, &col, &row);
            seen += HasNearby(img, col, row, hues[level], 1);
        }
        EXPECT_GT(seen, int(n) / 2) << "level " << level << ": " << seen << " of " << n;
    }

    // Away from every object the background is black.
    for (int y : {2, kH - 3})
        for (int x : {kW / 2 - 40, kW / 2, kW / 2 + 40}) {
            const unsigned char* p = img.At(x, y);
            EXPECT_EQ(p[0] + p[1] + p[2], 0) << x << "," << y;
        }
    fs::remove_all(dir);
}

// A cell running past the eye: its front face lies between the near plane
// (eye-frame z = 15) and the eye, its face behind it up and away from the
// middle. The screen clips the front face's edges, one of which crosses the
// picture's middle a few units from the eye, a thick rod without the clip;
// the rendered scene shows nothing there either, while the edges behind the
// near plane still show where the screen draws them.
TEST(PovRayRender, NothingNearerThanTheNearPlane) {
    if (std::system("command -v povray >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "povray not installed";
    const std::string header = FindDataFile(kPovHeaderName);
    ASSERT_TRUE(fs::exists(header)) << header;
    const fs::path dir = FreshDir("near");

    CDensityScene scene;
    scene.m_bUnitCellVisible = 1;
    const float front[4][3] = {{-4, 0, 20}, {4, 0, 20}, {4, 0.5f, 20}, {-4, 0.5f, 20}};
    const float back[3] = {0, 6, -30};  // from each front corner to its back corner
    for (int c = 0; c < 4; ++c)
        for (int k = 0; k < 3; ++k) {
            scene.m_fCellCorner[c][k] = front[c][k];
            scene.m_fCellCorner[c + 4][k] = front[c][k] + back[k];
        }
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const Result written = WritePovScene(scene, identity, header, (dir / "scene.pov").string());
    ASSERT_TRUE(written.ok) << written.error;
    Image img;
    RenderPov(dir, &img);
    if (HasFatalFailure()) return;

    auto lit = [&](int x, int y) {
        const unsigned char* p = img.At(x, y);
        return p[0] + p[1] + p[2] > 30;
    };
    // The front edge at y = 0 would cross the middle 9 pixels thick
    // (radius 0.025 at 2.5 units from the eye).
    int middle = 0;
    for (int y = kH / 2 - 40; y < kH / 2 + 40; ++y)
        for (int x = kW / 2 - 40; x < kW / 2 + 40; ++x) middle += lit(x, y);
    EXPECT_EQ(middle, 0);
    // An edge from the front face to the back one shows where the screen
    // draws its point at z = 0, halfway behind the near plane.
    const float onEdge[3] = {-4, 4, 0};
    double col, row;
    Project(onEdge, &col, &row);
    int seen = 0;
    for (int y = int(row) - 3; y <= int(row) + 3; ++y)
        for (int x = int(col) - 3; x <= int(col) + 3; ++x) seen += lit(x, y);
    EXPECT_GT(seen, 0) << col << "," << row;
    fs::remove_all(dir);
}

}  // namespace
}  // namespace vyr
