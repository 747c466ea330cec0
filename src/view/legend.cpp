/*
 * Builds the legend's contents from the scene's two map slots, skipping slots that are not loaded.
 * For each visible level of a map it records the contour colour and a text with the level value
 * and its sigma equivalent.
 */
#include "view/legend.h"

#include <cstdio>

#include "model/scene.h"
#include "model/sigma_levels.h"

namespace vyr {

std::vector<LegendMap> LegendEntries(const CDensityScene& scene) {
    std::vector<LegendMap> entries;
    for (int m = 0; m < 2; ++m) {
        if (scene.m_Model[m].m_bLoaded == 0) continue;
        const DensityMap& map = scene.m_Model[m].m_Map;
        LegendMap entry;
        entry.map = m;
        const std::string& path = map.m_strFileName;
        // Without a '/', find_last_of returns npos and npos + 1 wraps to 0, so the whole path is
        // kept; "/a/b.map" gives "b.map".
        entry.name = path.substr(path.find_last_of('/') + 1);
        for (int l = 0; l < 3; ++l) {
            if (map.m_bLevelVisible[l] == 0) continue;
            LegendLevel level;
            level.level = l;
            for (int c = 0; c < 3; ++c)
                level.color[c] = scene.m_Contours.m_contours3D[m].m_levelColor[l][c];
            char value[32];
            // Four significant digits: 1.23456 prints as "1.235".
            std::snprintf(value, sizeof value, "%.4g", static_cast<double>(map.m_fLevel[l]));
            level.text =
                std::string(value) + "  " + FormatSigma(ValueInSigma(map, map.m_fLevel[l]));
            entry.levels.push_back(level);
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

}  // namespace vyr
