/*
 * Sends a map read to the GRD or the FOU reader according to the path's ending.
 */
#include <string>

#include "model/map_readers.h"

namespace vyr {

bool IsGrdPath(const std::string& path) {
    if (path.size() < 4) return false;
    const std::string tail = path.substr(path.size() - 4);
    // OR-ing with 0x20 folds an ASCII capital to lower case, so ".GRD" and ".Grd" match too.
    return tail[0] == '.' && (tail[1] | 0x20) == 'g' && (tail[2] | 0x20) == 'r' &&
           (tail[3] | 0x20) == 'd';
}

ReadResult ReadMapFile(CDensityScene& scene, const std::string& path, int m) {
    return IsGrdPath(path) ? ReadGrdMap(scene, path, m) : ReadFouMap(scene, path, m);
}

}  // namespace vyr
