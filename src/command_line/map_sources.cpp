/*
 * Turns the command line's files and --map kinds into the maps to read, checks them, and reads
 * each one. ParseMapKinds fills the kinds; CheckMapSources builds the same list MapSourcesOf
 * returns and rejects it when kinds come without an .fcf or the list holds more than two maps;
 * ReadMapSource sends each entry to the .fcf reader or the format reader.
 */
#include "command_line/map_sources.h"

#include <algorithm>

#include "reading/map_readers.h"

namespace vyr::cli {

// Each piece between commas must be accepted by ParseFourierCoefficients; the first rejected piece
// fails the whole value, and *kinds keeps what it held.
std::string ParseMapKinds(const std::string& text, std::vector<FourierCoefficients>* kinds) {
    std::vector<FourierCoefficients> parsed;
    std::size_t from = 0;
    while (true) {
        // With no comma left, comma is npos, so comma - from is huge and substr takes the rest of
        // the text.
        const std::size_t comma = text.find(',', from);
        FourierCoefficients c;
        if (!ParseFourierCoefficients(text.substr(from, comma - from), &c))
            return "--map wants fo, diff or 2fo-fc separated by commas, not '" + text + "'";
        parsed.push_back(c);
        if (comma == std::string::npos) break;
        from = comma + 1;
    }
    *kinds = std::move(parsed);
    return "";
}

std::vector<MapSource> MapSourcesOf(const std::vector<std::string>& files,
                                    const std::vector<FourierCoefficients>& kinds, bool twoMaps) {
    std::vector<MapSource> sources;
    for (const std::string& path : files) {
        if (!IsFcfPath(path)) {
            sources.push_back({path, std::nullopt});
            continue;
        }
        std::vector<FourierCoefficients> fcfKinds = kinds;
        // Example: a.fcf as the only file in two-map mode gives two sources, (a.fcf, Fo) and
        // (a.fcf, Fo-Fc).
        if (fcfKinds.empty()) {
            fcfKinds.push_back(FourierCoefficients::kFo);
            if (files.size() == 1 && twoMaps) fcfKinds.push_back(FourierCoefficients::kFoMinusFc);
        }
        for (FourierCoefficients c : fcfKinds) sources.push_back({path, c});
    }
    return sources;
}

ReadResult ReadMapSource(CDensityScene& scene, const MapSource& source, int m) {
    return source.coefficients ? ReadFcfMap(scene, source.path, *source.coefficients, m)
                               : ReadMapFile(scene, source.path, m);
}

std::string CheckMapSources(const std::vector<std::string>& files,
                            const std::vector<FourierCoefficients>& kinds, bool twoMaps) {
    if (!kinds.empty() && std::none_of(files.begin(), files.end(), IsFcfPath))
        return "--map needs a SHELXL .fcf file";
    // Counts the maps as they would be read: two .fcf files with --map fo,diff give four and fail.
    if (MapSourcesOf(files, kinds, twoMaps).size() > 2)
        return "at most two maps: PRIMARY [SECONDARY] (an .fcf gives one per --map kind)";
    return "";
}

}  // namespace vyr::cli
