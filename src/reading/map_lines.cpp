/*
 * Builds the messages of MapLines: each starts with the file name and the reader's current line
 * number. It also checks grid sizes read from a map header, throwing ReadError for bad ones.
 */
#include "reading/map_lines.h"

#include "model/capacities.h"

namespace vyr {

void MapLines::ThrowEnds(const std::string& where) const {
    const std::string line = std::to_string(m_reader.LineNumber());
    // A stream failure is reported in place of a premature end, since the line count then only
    // tells how far reading got.
    if (m_reader.Failed()) throw ReadError{m_name + ": read error after line " + line};
    throw ReadError{m_name + ": ends at line " + line + ", " + where};
}

void MapLines::ThrowAtLine(const std::string& cause) const {
    throw ReadError{m_name + ": line " + std::to_string(m_reader.LineNumber()) + ": " + cause};
}

std::string MapLines::NonNumberWarning() const {
    // Empty when every value parsed, so callers test for no warning with empty().
    if (m_nonNumbers == 0) return "";
    const std::string line = std::to_string(m_firstNonNumber);
    if (m_nonNumbers == 1)
        return m_name + ": 1 value is not a number and was read as 0, on line " + line;
    return m_name + ": " + std::to_string(m_nonNumbers) +
           " values are not numbers and were read as 0, the first on line " + line;
}

int CheckGridSize(const MapLines& lines, std::int64_t size, int axis, bool zeroAllowed) {
    // Indexed by axis, which must be 0, 1 or 2.
    static const char* const kAxis[3] = {"first", "second", "third"};
    const std::string what =
        "grid size " + std::to_string(size) + " along the " + kAxis[axis] + " axis";
    if (size < 0) lines.ThrowAtLine(what + " is negative");
    if (size == 0 && !zeroAllowed) lines.ThrowAtLine(what + ": the map has no grid point");
    // Checked in this order, so only sizes from 0 (or 1) up to MAXGRID reach the int cast.
    if (size > MAXGRID)
        lines.ThrowAtLine(what + " exceeds the limit of " + std::to_string(MAXGRID));
    return static_cast<int>(size);
}

}  // namespace vyr
