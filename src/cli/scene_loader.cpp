#include "cli/scene_loader.h"

#include "model/data_files.h"
#include "model/map_readers.h"
#include "model/scene.h"
#include "structure/element_table.h"
#include "view/camera.h"
#include "view/view_state.h"

namespace vyr::cli {

namespace {

void SetLevels(DensityMap& map, const Triple& levels) {
    for (int l = 0; l < 3; ++l) map.m_fLevel[l] = levels[l];
}

}  // namespace

LoadResult LoadScene(CDensityScene& scene, const HeadlessOptions& options) {
    LoadResult result;
    const ReadResult table = ReadElementTable(scene, FindDataFile("atompar2.txt"));
    if (!table.ok) {
        result.error = table.error;
        return result;
    }
    const std::vector<MapSource> sources = MapSources(options);
    for (std::size_t m = 0; m < sources.size() && m < 2; ++m) {
        const MapSource& source = sources[m];
        const int model = static_cast<int>(m);
        ReadResult read = source.coefficients
                              ? ReadFcfMap(scene, source.path, *source.coefficients, model)
                              : ReadMapFile(scene, source.path, model);
        if (!read.ok) {
            result.error = read.error;
            return result;
        }
        result.reads.push_back(std::move(read));
    }
    if (options.levels) SetLevels(scene.m_Model[0].m_Map, *options.levels);
    if (options.levels2) SetLevels(scene.m_Model[1].m_Map, *options.levels2);
    if (options.height) scene.m_Model[0].m_Map.m_i2DMapHeight = *options.height;
    scene.m_bContoursDirty = 1;
    result.ok = true;
    return result;
}

ViewState MakeView(const HeadlessOptions& options, CDensityScene& scene) {
    ViewState view;
    view.m_iStereoMode = 0;
    view.m_iWidth = options.width;
    view.m_iHeight = options.heightPx;
    ComputeAspect(options.width, options.heightPx, &view.m_fAspectX, &view.m_fAspectY);
    view.m_fZoom = options.zoom;
    if (options.rotate) ApplyScreenRotation(view, options.rotate->data());
    scene.m_iProjectionMode = options.ortho ? 1 : 0;
    return view;
}

}  // namespace vyr::cli
