#pragma once
// What the legend says: per loaded map its file name, and per visible level
// its colour, its value and that value in sigma.
#include <string>
#include <vector>

namespace vyr {

class CDensityScene;

struct LegendLevel {
    int level = 0;        // 0, 1, 2
    float color[3] = {};  // the level's contour colour
    std::string text;     // "1.234  +3.00σ"
};

struct LegendMap {
    int map = 0;       // 0 primary, 1 secondary
    std::string name;  // file name without its folder
    std::vector<LegendLevel> levels;
};

std::vector<LegendMap> LegendEntries(const CDensityScene& scene);

}  // namespace vyr
