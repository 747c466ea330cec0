/*
 * Runs the find-peaks mode. It loads the scene, takes the default search settings of the primary
 * model's map, and overrides the threshold from --threshold (a plain value, or the mean plus n
 * sigma) and the peak cap from --max. It then runs FindPeaks, writes any requested peak files, and
 * prints the peaks as one JSON line. Peak files are written before standard output, so a file that
 * cannot be written ends the call before any JSON is printed.
 */
#include <memory>
#include <vector>

#include "cli/commands.h"
#include "cli/json_out.h"
#include "cli/scene_loader.h"
#include "export/atomic_file.h"
#include "model/scene.h"
#include "model/sigma_levels.h"
#include "structure/atom_labels.h"
#include "structure/peak_file.h"
#include "structure/peak_search.h"
#include "structure/shelx_peaks.h"

namespace vyr::cli {

namespace {

using Json = nlohmann::ordered_json;

// Widens the first three floats at v to double, as a JSON array [x, y, z].
Json Triple3(const float* v) {
    return Json::array(
        {static_cast<double>(v[0]), static_cast<double>(v[1]), static_cast<double>(v[2])});
}

// Builds the printed object: the map's file name, mean and sigma, then one entry per peak in the
// order FindPeaks returned them.
Json PeaksJson(const MapModel& model, const std::vector<FoundPeak>& peaks) {
    const DensityMap& map = model.m_Map;
    Json doc;
    doc["map"] = map.m_strFileName;
    doc["mean"] = map.m_dMean;
    doc["sigma"] = map.m_dSigma;
    doc["peaks"] = Json::array();
    for (const FoundPeak& p : peaks) {
        Json j;
        j["n"] = p.number;
        j["frac"] = Triple3(p.frac);
        j["cart"] = Triple3(p.cart);
        j["height"] = p.height;
        j["sigma"] = p.sigma;
        // A negative nearestAtom means no atom was found; otherwise it indexes
        // model.m_Structure.m_Atom, and the entry holds that atom's label and the distance.
        if (p.nearestAtom >= 0)
            j["nearest"] = Json{{"label", AtomLabel(model.m_Structure.m_Atom[p.nearestAtom])},
                                {"distance", p.nearestDistance}};
        else
            j["nearest"] = nullptr;
        doc["peaks"].push_back(std::move(j));
    }
    return doc;
}

// Writes the peak files asked for; false after a message when one fails.
bool WritePeakFiles(const HeadlessOptions& options, const std::vector<FoundPeak>& peaks,
                    std::FILE* err) {
    // Fractional coordinates are flattened to x, y, z per peak, so fracs holds 3·n floats and
    // heights holds n doubles, in the peaks' order.
    std::vector<float> fracs;
    std::vector<double> heights;
    for (const FoundPeak& p : peaks) {
        fracs.insert(fracs.end(), p.frac, p.frac + 3);
        heights.push_back(p.height);
    }
    const int n = static_cast<int>(peaks.size());
    // path refers to a string in options, which outlives this array. text is formatted only when
    // that path is set.
    struct Output {
        const std::string& path;
        std::string text;
    } outputs[] = {
        {options.peaksFile, options.peaksFile.empty() ? "" : FormatPeakList(fracs.data(), n)},
        {options.shelxFile,
         options.shelxFile.empty() ? "" : FormatShelxPeaks(fracs.data(), heights.data(), n)},
    };
    // The CRYSTALS file is written before the SHELX one, and the first failure returns at once. So
    // when the first file fails, the second is not attempted.
    for (const Output& o : outputs) {
        if (o.path.empty()) continue;
        const Result written = WriteFileAtomically(o.path, o.text);
        if (!written.ok) {
            std::fprintf(err, "vyr: %s\n", written.error.c_str());
            return false;
        }
    }
    // Only a notice: the SHELX file holds the first kMaxShelxPeaks peaks and the call still
    // succeeds.
    if (!options.shelxFile.empty() && n > kMaxShelxPeaks)
        std::fprintf(err, "vyr: %s: the first %d of %d peaks written (SHELX names Q1 to Q%d)\n",
                     options.shelxFile.c_str(), kMaxShelxPeaks, n, kMaxShelxPeaks);
    return true;
}

}  // namespace

int RunFindPeaks(const HeadlessOptions& options, std::FILE* out, std::FILE* err) {
    // model.m_Map is the map of the first model, the primary one.
    auto scene = std::make_unique<CDensityScene>();
    const LoadResult load = LoadScene(*scene, options);
    if (!load.ok) {
        std::fprintf(err, "vyr: %s\n", load.error.c_str());
        return kExitFailure;
    }
    const MapModel& model = scene->m_Model[0];
    PeakSearchSettings settings = DefaultPeakSearch(model.m_Map);
    // For example, "--threshold 3s" gives MeanPlusSigmas(map, 3), and "--threshold 0.25" gives
    // 0.25 as it stands.
    if (options.threshold)
        settings.threshold = options.threshold->sigma
                                 ? MeanPlusSigmas(model.m_Map, options.threshold->value)
                                 : options.threshold->value;
    settings.maxPeaks = options.maxPeaks;
    const std::vector<FoundPeak> peaks = FindPeaks(model, settings);
    if (!WritePeakFiles(options, peaks, err)) return kExitFailure;

    const std::string text = DumpJson(PeaksJson(model, peaks)) + "\n";
    std::fputs(text.c_str(), out);
    // Checking fflush reports a failed write to standard output, for example a closed pipe, as a
    // failure instead of exit status 0.
    if (std::fflush(out) != 0) {
        std::fprintf(err, "vyr: cannot write to standard output\n");
        return kExitFailure;
    }
    return kExitOk;
}

}  // namespace vyr::cli
