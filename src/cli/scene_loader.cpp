/*
 * Fills a CDensityScene for the headless modes and derives their view. LoadScene reads the element
 * table, then at most two map sources into models 0 and 1. It then applies "Levels by σ", the
 * explicit --levels and --levels2, and the 2D-map height, in that order, so that explicit levels
 * override the sigma levels. It stops at the first failure and sets the flags that
 * ReportLoadFailure uses to choose the exit status and whether to print the usage. MakeView turns
 * the options into a ViewState and sets the scene's projection mode.
 */
#include "cli/scene_loader.h"

#include "cli/commands.h"
#include "command_line/viewer_args.h"
#include "model/data_files.h"
#include "model/geometry.h"
#include "model/scene.h"
#include "model/sigma_levels.h"
#include "reading/map_readers.h"
#include "structure/element_table.h"
#include "view/camera.h"
#include "view/centring.h"
#include "view/view_state.h"

namespace vyr::cli {

namespace {

// Sets the levels given on the command line; fails saying why one cannot be set.
Result SetLevels(DensityMap& map, const Triple& levels, const SigmaTriple& sigmas,
                 const char* option) {
    for (int l = 0; l < 3; ++l) {
        // A level given without an n is used as typed. With "--levels 1,3s,5", for example, level
        // 1 is 1.0 and level 2 is the map's mean + 3 sigma.
        if (!sigmas[l]) {
            map.m_fLevel[l] = levels[l];
            continue;
        }
        const std::optional<float> level = LevelAtSigma(map, *sigmas[l]);
        // When no float level exists, the error names the option and the 1-based level, for
        // example "--levels: level 2 is beyond the float range for FILE".
        if (!level)
            return Result::Failure(std::string(option) + ": level " + std::to_string(l + 1) +
                                   " is beyond the float range for " + map.m_strFileName);
        map.m_fLevel[l] = *level;
    }
    return Result::Success();
}

}  // namespace

LoadResult LoadScene(CDensityScene& scene, const HeadlessOptions& options) {
    LoadResult result;
    result.elementTable = FindDataFile("atompar2.txt");
    const ReadResult table = ReadElementTable(scene, result.elementTable);
    if (!table.ok) {
        result.error = table.error;
        // cannotRun makes ReportLoadFailure return kExitCannotRun instead of kExitFailure.
        result.cannotRun = true;
        return result;
    }
    result.elementTableWarnings = table.warnings;
    const std::vector<MapSource> sources = MapSources(options);
    // Sources beyond the second are ignored, and each model index is the source's position.
    for (std::size_t m = 0; m < sources.size() && m < 2; ++m) {
        const MapSource& source = sources[m];
        const int model = static_cast<int>(m);
        ReadResult read = ReadMapSource(scene, source, model);
        if (!read.ok) {
            result.error = read.error;
            return result;
        }
        result.reads.push_back(std::move(read));
    }
    // Sigma levels are set only on the models that were actually read.
    if (options.sigmaLevels)
        for (std::size_t m = 0; m < result.reads.size(); ++m)
            SetSigmaLevels(scene.m_Model[m].m_Map);
    Result levels = Result::Success();
    if (options.levels)
        levels =
            SetLevels(scene.m_Model[0].m_Map, *options.levels, options.levelsSigma, "--levels");
    // --levels2 is tried only when --levels succeeded, so the first error is the one reported.
    if (options.levels2 && levels.ok)
        levels =
            SetLevels(scene.m_Model[1].m_Map, *options.levels2, options.levels2Sigma, "--levels2");
    if (!levels.ok) {
        result.error = levels.error;
        return result;
    }
    if (options.height) {
        DensityMap& primary = scene.m_Model[0].m_Map;
        // Valid heights run from 0 to m_iNz - 1. With m_iNz of 40 and --height 40, the error ends
        // with "(0 .. 39)". With no planes at all, no range is shown.
        if (*options.height < 0 || *options.height >= primary.m_iNz) {
            result.error =
                "--height " + std::to_string(*options.height) + " is outside the " +
                std::to_string(primary.m_iNz) + " grid planes of " + options.files[0] +
                (primary.m_iNz > 0 ? " (0 .. " + std::to_string(primary.m_iNz - 1) + ")" : "");
            // wrongCall makes ReportLoadFailure print the usage text after the error.
            result.wrongCall = true;
            return result;
        }
        Set2DMapHeight(primary, *options.height);
    }
    // The contours are marked dirty so that they are rebuilt for the levels and height just set.
    scene.m_bContoursDirty = 1;
    result.ok = true;
    return result;
}

int ReportLoadFailure(const LoadResult& load, std::FILE* err) {
    std::fprintf(err, "vyr: %s\n%s", load.error.c_str(), load.wrongCall ? UsageText() : "");
    return load.cannotRun ? kExitCannotRun : kExitFailure;
}

ViewState MakeView(const HeadlessOptions& options, CDensityScene& scene) {
    ViewState view;
    // Stereo is off for every headless view.
    view.m_iStereoMode = 0;
    view.m_iWidth = options.width;
    view.m_iHeight = options.heightPx;
    ComputeAspect(options.width, options.heightPx, &view.m_fAspectX, &view.m_fAspectY);
    view.m_fZoom = options.zoom;
    if (options.rotate) ApplyScreenRotation(view, options.rotate->data());
    // The projection mode is stored on the scene, not on the view: 1 is orthographic and 0 is
    // perspective.
    scene.m_iProjectionMode = options.ortho ? 1 : 0;
    view.m_bAtomLabels = options.labels;
    view.m_bLegend = options.legend;
    float corners[8][3];
    // Centring happens only when MapBoxCorners yields the primary map's box. Otherwise the view
    // stays as set above.
    if (options.centre && MapBoxCorners(scene.m_Model[0].m_Map, corners)) {
        CentreOnBox(view, corners, scene.m_iProjectionMode, options.zoom);
    }
    return view;
}

}  // namespace vyr::cli
