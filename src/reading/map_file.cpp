/*
 * Picks the map reader for a file from its name and, failing that, from its first bytes.
 * ReadMapFile opens the file only to read up to 4096 leading bytes, and MapFormatOf checks the
 * ending first and the head second. The chosen reader gets the path, not the stream already opened
 * here. An .fcf always yields its Fo map, and a file of no known format is logged and fails with
 * the list of readable formats.
 */
#include <algorithm>
#include <cctype>
#include <fstream>
#include <string>

#include "reading/map_read.h"
#include "reading/map_readers.h"

namespace vyr {

namespace {

constexpr std::size_t kHeadBytes = 4096;

// Lowers only the path's characters, so `ending` must be given in lower case: "A.GRD" matches
// ".grd". A path shorter than the ending never matches.
bool EndsWith(const std::string& path, const char* ending) {
    const std::size_t n = std::char_traits<char>::length(ending);
    if (path.size() < n) return false;
    for (std::size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(path[path.size() - n + i])) != ending[i])
            return false;
    return true;
}

// Text as a FOU holds it: no NUL and no control character but white space.
bool LooksLikeText(std::string_view head) {
    return std::none_of(head.begin(), head.end(), [](char ch) {
        const unsigned char c = static_cast<unsigned char>(ch);
        // Bytes of 0x80 and above pass, since only c < 0x20 is rejected. An empty head passes too,
        // because none_of on an empty range is true.
        return c < 0x20 && c != '\t' && c != '\n' && c != '\r' && c != '\f' && c != '\v';
    });
}

}  // namespace

bool IsGrdPath(const std::string& path) {
    return EndsWith(path, ".grd");
}

bool IsFcfPath(const std::string& path) {
    return EndsWith(path, ".fcf");
}

MapFormat MapFormatOf(const std::string& path, std::string_view head) {
    if (IsGrdPath(path)) return MapFormat::kGrd;
    if (IsFcfPath(path)) return MapFormat::kFcf;
    if (EndsWith(path, ".ccp4") || EndsWith(path, ".map") || EndsWith(path, ".mrc"))
        return MapFormat::kCcp4;
    // Needs at least 212 bytes so that bytes 208 to 211 exist, and they must read exactly "MAP ".
    // A shorter CCP4 file is recognised only by its ending.
    if (head.size() >= 212 && head.substr(208, 4) == "MAP ") return MapFormat::kCcp4;
    // When the open failed, head is empty and counts as text, so the FOU reader gets the file.
    return LooksLikeText(head) ? MapFormat::kFou : MapFormat::kUnknown;
}

ReadResult ReadMapFile(CDensityScene& scene, const std::string& path, int m) {
    // The first bytes decide where the name does not; a file that cannot be
    // opened goes to the FOU reader, which names the cause.
    std::string head;
    std::ifstream file;
    if (OpenForReading(path, file).ok) {
        head.resize(kHeadBytes);
        file.read(head.data(), kHeadBytes);
        // gcount gives the bytes actually read, so a file shorter than kHeadBytes leaves a shorter
        // head rather than padding.
        head.resize(static_cast<std::size_t>(file.gcount()));
    }
    switch (MapFormatOf(path, head)) {
        case MapFormat::kGrd:
            return ReadGrdMap(scene, path, m);
        case MapFormat::kCcp4:
            return ReadCcp4Map(scene, path, m);
        case MapFormat::kFcf:
            return ReadFcfMap(scene, path, FourierCoefficients::kFo, m);
        case MapFormat::kFou:
            return ReadFouMap(scene, path, m);
        case MapFormat::kUnknown:
            break;
    }
    LogMapPath(path);
    return ReadFailure(path + ": not a map Vyr can read (FOU, GRD, CCP4/MRC, SHELXL .fcf)");
}

}  // namespace vyr
