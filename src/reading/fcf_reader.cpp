// Maps from a SHELXL refinement: NAME.fcf (LIST 6) summed into a Fo, Fo-Fc or
// 2Fo-Fc map (periodic cell map, type 3), with the atoms of NAME.res (or
// NAME.ins) beside it.
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "model/capacities.h"
#include "model/geometry.h"
#include "model/scene.h"
#include "reading/fcf_file.h"
#include "reading/fourier_map.h"
#include "reading/map_read.h"
#include "reading/map_readers.h"
#include "reading/read_error.h"
#include "reading/res_atoms.h"

namespace vyr {

namespace {

// Resets the record, then pads the element symbol with spaces to two characters and copies at most
// sizeof szLabel label characters.
void FillAtom(const ResAtom& in, AtomRecord& out) {
    out = AtomRecord{};
    out.szSymbol[0] = in.element.empty() ? ' ' : in.element[0];
    out.szSymbol[1] = in.element.size() > 1 ? in.element[1] : ' ';
    for (std::size_t n = 0; n < in.label.size() && n < sizeof out.szLabel; ++n)
        out.szLabel[n] = in.label[n];
    // The serial number: the label's first run of digits ("C12A" -> 12).
    std::int64_t serial = 0;
    bool digits = false;
    for (char c : in.label) {
        if (std::isdigit(static_cast<unsigned char>(c))) {
            digits = true;
            // Digits stop adding once serial reaches 100000000, so the value stays at most
            // 999999999 and the int32 cast below keeps it; "C12A" gives 12, a label without digits
            // gives 0.
            if (serial < 100000000) serial = serial * 10 + (c - '0');
        } else if (digits) {
            break;
        }
    }
    out.iItem2 = static_cast<std::int32_t>(serial);
    for (int a = 0; a < 3; ++a) out.fFrac[a] = in.frac[a];
}

// More than MAXATOMS atoms is refused, citing the .res line of the first atom past the limit.
// Bonds are always reset to none.
void FillAtoms(const std::vector<ResAtom>& atoms, const std::string& resName, AtomList& list) {
    if (atoms.size() > static_cast<std::size_t>(MAXATOMS))
        throw ReadError{resName + ": line " + std::to_string(atoms[MAXATOMS].line) + ": atom " +
                        std::to_string(MAXATOMS + 1) + " exceeds the limit of " +
                        std::to_string(MAXATOMS) + " atoms"};
    for (std::size_t n = 0; n < atoms.size(); ++n) FillAtom(atoms[n], list.m_Atom[n]);
    list.m_iNatoms = static_cast<std::int32_t>(atoms.size());
    list.m_iNbonds = 0;
}

std::string BaseName(const std::string& path) {
    return std::filesystem::path(path).filename().string();
}

}  // namespace

// Inside RunMapRead: parses the .fcf, parses the atoms only when a .res stream is given, and sums
// the map with at most MAXGRID points per axis.
ReadResult ReadFcfStream(CDensityScene& scene, std::istream& fcf, const std::string& name,
                         std::istream* res, const std::string& resName, FourierCoefficients c,
                         int m) {
    return RunMapRead(scene, name, m, [&](MapModel& model) {
        const FcfData data = ParseFcf(ReadAllBytes(fcf, name), name);
        const std::vector<ResAtom> atoms =
            res ? ParseResAtoms(*res, resName) : std::vector<ResAtom>{};
        const FourierGrid grid = SumFourierMap(data, c, MAXGRID, name);
        DensityMap& map = model.m_Map;
        map.m_iMapType = 3;
        // The Fo-Fc map gets kind 2; Fo and 2Fo-Fc maps get kind 1.
        map.m_iKind = c == FourierCoefficients::kFoMinusFc ? 2 : 1;
        map.m_strTitle = std::string(CoefficientsName(c)) + " map of " + BaseName(name) +
                         ", without F000 (mean 0)";
        for (int a = 0; a < 6; ++a) map.m_fCell[a] = data.cell[a];
        CellToOrtho(map.m_fCell, map.m_fOrtho);
        for (float& s : map.m_fOriginShift) s = 0.5f;
        for (int a = 0; a < 3; ++a) {
            map.m_fAxis[a][0] = 0.0f;
            // The grid spans one cell in steps of 1/n, e.g. n = 40 gives a step of 0.025 and a
            // count of 40.
            map.m_fAxis[a][1] = static_cast<float>(1.0 / grid.n[a]);
            map.m_fAxis[a][2] = static_cast<float>(grid.n[a]);
            map.m_fAxis[a][3] = 1.0f;
        }
        map.m_iNx = grid.n[0];
        map.m_iNy = grid.n[1];
        map.m_iNz = grid.n[2];
        // grid.values has k fastest, so each (i, j) row of n[2] values is copied in one block.
        for (int i = 0; i < grid.n[0]; ++i)
            for (int j = 0; j < grid.n[1]; ++j)
                std::memcpy(map.m_fGrid[i][j],
                            &grid.values[(std::size_t(i) * grid.n[1] + j) * grid.n[2]],
                            sizeof(float) * grid.n[2]);
        FillAtoms(atoms, resName, model.m_Structure);
        return std::string();
    });
}

// Replaces the extension with .res, .ins, .RES and .INS in that order and returns the first
// regular file, e.g. run/x.fcf gives run/x.res when that file exists. Errors while checking count
// as absent, and "" means none was found.
std::string FindResBeside(const std::string& fcfPath) {
    namespace fs = std::filesystem;
    const fs::path base = fs::path(fcfPath);
    for (const char* ending : {".res", ".ins", ".RES", ".INS"}) {
        fs::path candidate = base;
        candidate.replace_extension(ending);
        std::error_code ec;
        if (fs::is_regular_file(candidate, ec)) return candidate.string();
    }
    return "";
}

// The .fcf must open. A .res or .ins that exists but cannot be opened also fails the whole read.
ReadResult ReadFcfMap(CDensityScene& scene, const std::string& path, FourierCoefficients c, int m) {
    LogMapPath(path);
    std::ifstream file;
    const Result opened = OpenForReading(path, file);
    if (!opened.ok) return ReadFailure(opened.error);
    const std::string resPath = FindResBeside(path);
    std::ifstream res;
    if (!resPath.empty()) {
        const Result resOpened = OpenForReading(resPath, res);
        if (!resOpened.ok) return ReadFailure(resOpened.error);
    }
    ReadResult result =
        ReadFcfStream(scene, file, path, resPath.empty() ? nullptr : &res, resPath, c, m);
    // On success without atoms, the missing-file warning is put before any other warning.
    if (result.ok && resPath.empty())
        result.warnings.insert(result.warnings.begin(),
                               path + ": no .res or .ins beside it: the map has no atoms");
    return result;
}

}  // namespace vyr
