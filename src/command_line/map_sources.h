#pragma once
// The maps a call of `vyr` reads: each file in turn, a SHELXL .fcf giving one
// map per kind of `--map fo|diff|2fo-fc[,...]`. Shared by the viewer's and
// the headless command lines.
#include <optional>
#include <string>
#include <vector>

#include "reading/fourier_map.h"
#include "reading/read_result.h"

namespace vyr {
class CDensityScene;
}

namespace vyr::cli {

// One map to read: a file, and for an .fcf the coefficients of its map.
struct MapSource {
    std::string path;
    std::optional<FourierCoefficients> coefficients;
};

// Parses the value of --map: kinds separated by commas, in order. Returns ""
// or the message for a wrong value.
std::string ParseMapKinds(const std::string& text, std::vector<FourierCoefficients>* kinds);

// The maps in model order: each file in turn, an .fcf giving one map per kind
// (without kinds Fo, and Fo-Fc as well when it is the only file and
// `twoMaps`, the mode showing two maps).
std::vector<MapSource> MapSourcesOf(const std::vector<std::string>& files,
                                    const std::vector<FourierCoefficients>& kinds, bool twoMaps);

// Reads one map source into model m: an .fcf's map of its coefficients, any
// other file by its format.
ReadResult ReadMapSource(CDensityScene& scene, const MapSource& source, int m);

// "" or why the files and kinds do not make at most two maps: kinds without
// an .fcf, or more than two maps.
std::string CheckMapSources(const std::vector<std::string>& files,
                            const std::vector<FourierCoefficients>& kinds, bool twoMaps);

}  // namespace vyr::cli
