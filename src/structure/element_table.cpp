// The element table: one element per line in fixed columns, after a header
// line, up to a line whose element number is negative.
#include "structure/element_table.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "model/data_files.h"
#include "model/scene.h"
#include "reading/line_reader.h"
#include "reading/number_parse.h"
#include "reading/regular_file.h"

namespace vyr {

namespace {

// Columns `first` to `last` (counted from 1) of a line; the part past the end
// of a short line is empty.
std::string_view Columns(std::string_view line, std::size_t first, std::size_t last) {
    if (line.size() < first) return {};
    return line.substr(first - 1, std::min(last, line.size()) - (first - 1));
}

void ReadRow(std::string_view line, ElementParams& row) {
    row.iNumber = ParseInt32(Columns(line, 2, 4));
    row.fBondRadius = static_cast<float>(ParseFloat(Columns(line, 7, 9)) * 0.01);
    row.fCols14to16 = static_cast<float>(ParseFloat(Columns(line, 14, 16)) * 0.01);
    row.fCols21to23 = static_cast<float>(ParseFloat(Columns(line, 21, 23)) * 0.01);
    row.fBondTolerance = ParseFloat(Columns(line, 28, 30));
    const std::string_view symbol = Columns(line, 34, 35);
    std::memset(row.szSymbol, 0, sizeof row.szSymbol);
    for (std::size_t n = 0; n < symbol.size(); ++n) row.szSymbol[n] = symbol[n];
    row.fCols38to47 = ParseFloat(Columns(line, 38, 47));
}

}  // namespace

ReadResult ReadElementStream(CDensityScene& scene, std::istream& in, const std::string& name) {
    ReadResult result;
    LineReader lines(in);
    std::string_view line;
    scene.m_iNelements = 0;
    // The bond search finds a row by the element number that the assignment
    // gives an atom, so each row must carry its own position.
    std::int64_t misnumbered = 0;
    std::string firstMisnumbered;
    lines.Next(line);  // header
    while (lines.Next(line)) {
        if (ParseFloat(Columns(line, 2, 4)) < 0.0f) break;
        if (scene.m_iNelements == MAXELEMENTROWS - 1) {
            result.warnings.push_back(name + ": line " + std::to_string(lines.LineNumber()) +
                                      ": more than " + std::to_string(MAXELEMENTROWS - 1) +
                                      " elements; the rest of the file is ignored");
            break;
        }
        const int row = ++scene.m_iNelements;
        ReadRow(line, scene.m_Elements[row]);
        if (scene.m_Elements[row].iNumber != row && misnumbered++ == 0)
            firstMisnumbered = name + ": line " + std::to_string(lines.LineNumber()) +
                               ": element row " + std::to_string(row) + " is numbered " +
                               std::to_string(scene.m_Elements[row].iNumber);
    }
    if (lines.Failed()) {
        result.error = name + ": read error after line " + std::to_string(lines.LineNumber());
        return result;
    }
    if (misnumbered > 0)
        result.warnings.push_back(firstMisnumbered + " (" + std::to_string(misnumbered) +
                                  (misnumbered == 1
                                       ? " row is numbered differently from its position"
                                       : " rows are numbered differently from their positions") +
                                  "; the bonds of such elements use the wrong radii)");
    if (scene.m_iNelements == 0)
        result.warnings.push_back(name + ": no element rows; no atom can be given an element");
    result.ok = true;
    return result;
}

ReadResult ReadElementTable(CDensityScene& scene, const std::string& path) {
    RegularFileStream file;
    const Result opened = file.Open(path);
    if (!opened.ok) return ReadFailure(opened.error);
    return ReadElementStream(scene, file.Stream(), path);
}

ReadResult ReadDefaultElementTable(CDensityScene& scene) {
    return ReadElementTable(scene, FindDataFile("atompar2.txt"));
}

}  // namespace vyr
