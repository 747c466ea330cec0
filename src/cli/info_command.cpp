/*
 * Runs --info. It loads the scene, rebuilds the contour store once and times that rebuild, then
 * prints one JSON line with per-map figures, the element table and the cell corners. The JSON is
 * printed before the overflow check, so it still appears when a contour list overflowed, and the
 * exit status is then kExitOverflow.
 */
#include <chrono>
#include <memory>

#include "cli/commands.h"
#include "cli/json_out.h"
#include "cli/scene_loader.h"
#include "contour/tracer.h"
#include "model/elapsed.h"
#include "model/geometry.h"
#include "model/scene.h"

namespace vyr::cli {

namespace {

using Json = nlohmann::ordered_json;

// Widens n floats to doubles in a JSON array; n = 3 for levels and corners.
Json Floats(const float* v, int n) {
    Json a = Json::array();
    for (int i = 0; i < n; ++i) a.push_back(static_cast<double>(v[i]));
    return a;
}

// The three per-level line counts of one contour set.
Json Counts(const ContourSet& set) {
    return Json::array({set.m_iNcontourlines[0], set.m_iNcontourlines[1], set.m_iNcontourlines[2]});
}

// m indexes m_Model, the 3D and 2D contour arrays and the read result alike, so each entry
// describes one map.
Json MapJson(const CDensityScene& scene, int m, const ReadResult& read, bool timing) {
    const MapModel& model = scene.m_Model[m];
    const DensityMap& map = model.m_Map;
    Json j;
    j["model"] = m;
    j["file"] = map.m_strFileName;
    static const char* kFormats[] = {"FOU", "GRD", "CCP4", "SHELXL"};
    // m_iMapType indexes kFormats; any value outside 0..3 is shown as "FOU".
    j["format"] = kFormats[map.m_iMapType >= 0 && map.m_iMapType < 4 ? map.m_iMapType : 0];
    if (!map.m_strTitle.empty()) j["title"] = map.m_strTitle;
    j["size"] = Json::array({map.m_iNx, map.m_iNy, map.m_iNz});
    j["min"] = static_cast<double>(map.m_fMin);
    j["max"] = static_cast<double>(map.m_fMax);
    j["mean"] = map.m_dMean;
    j["sigma"] = map.m_dSigma;
    j["kind"] = IsDifferenceMap(map) ? "difference" : "density";
    j["levels"] = Floats(map.m_fLevel, 3);
    j["atoms"] = model.m_Structure.m_iNatoms;
    j["bonds"] = model.m_Structure.m_iNbonds;
    j["warnings"] = read.warnings;
    j["contours3d"] = Counts(scene.m_Contours.m_contours3D[m]);
    j["contours2d"] = Counts(scene.m_Contours.m_contours2D[m]);
    // Read and derive times come from the loader's per-map result, not from this function.
    if (timing) j["timing_ms"] = Json{{"read", read.readMs}, {"derive", read.deriveMs}};
    return j;
}

}  // namespace

int RunInfo(const HeadlessOptions& options, std::FILE* out, std::FILE* err) {
    auto scene = std::make_unique<CDensityScene>();
    const LoadResult load = LoadScene(*scene, options);
    if (!load.ok) return ReportLoadFailure(load, err);
    const auto t0 = std::chrono::steady_clock::now();
    UpdateContours(*scene);  // a loaded scene needs its store built
    // Taken after UpdateContours, so it describes this rebuild; its overflow flag decides the exit
    // status at the end.
    const BuildResult& build = scene->m_Contours.m_lastBuild;
    // Measures UpdateContours alone; loading is not included.
    const double contourMs = MsSince(t0);

    Json doc;
    doc["maps"] = Json::array();
    // One entry per map the loader read: one or two.
    for (std::size_t m = 0; m < load.reads.size(); ++m)
        doc["maps"].push_back(MapJson(*scene, static_cast<int>(m), load.reads[m], options.timing));
    doc["element_table"] = Json{{"file", load.elementTable},
                                {"elements", scene->m_iNelements},
                                {"warnings", load.elementTableWarnings}};
    doc["cell_corners"] = Json::array();
    for (const auto& corner : scene->m_fCellCorner)
        doc["cell_corners"].push_back(Floats(corner, 3));
    if (options.timing) doc["timing_ms"] = Json{{"contours", contourMs}};

    if (!PrintJsonLine(doc, out)) {
        std::fprintf(err, "vyr: cannot write to standard output\n");
        return kExitFailure;
    }
    if (build.overflow) {
        std::fprintf(err, "vyr: %s\n", build.message.c_str());
        return kExitOverflow;
    }
    return kExitOk;
}

}  // namespace vyr::cli
