#pragma once
// Line access for the map readers: values by line, and the file's name, line
// number and place for the messages of a file that is cut short or wrong.
#include <cstdint>
#include <istream>
#include <string>
#include <string_view>

#include "reading/line_reader.h"
#include "reading/number_parse.h"
#include "reading/read_error.h"

namespace vyr {

class MapLines {
  public:
    MapLines(std::istream& in, const std::string& name) : m_reader(in), m_name(name) {}

    // The next line; `where` names the part of the file for the message when
    // the file ends before it.
    std::string_view Line(const char* where) {
        std::string_view line;
        if (!m_reader.Next(line)) ThrowEnds(where);
        return line;
    }
    float Float(const char* where) { return Number(Line(where)); }
    std::int64_t Int(const char* where) { return Integer(Line(where)); }

    // The value of the line just read; a line that holds no number reads as 0
    // and is counted for NonNumberWarning.
    float Number(std::string_view line) {
        const char* p = line.data();
        float v = 0;
        if (!ScanFloat(p, p + line.size(), v)) CountNonNumber();
        return v;
    }
    std::int64_t Integer(std::string_view line) {
        const char* p = line.data();
        std::int64_t v = 0;
        if (!ScanInt(p, p + line.size(), v)) CountNonNumber();
        return v;
    }
    // "FILE: N values are not numbers ..., the first on line L", or "" when
    // every value line held a number.
    std::string NonNumberWarning() const;
    void Skip(std::int64_t n, const char* where) {
        if (!m_reader.Skip(n)) ThrowEnds(where);
    }

    LineReader& Reader() { return m_reader; }
    const std::string& Name() const { return m_name; }
    std::int64_t LineNumber() const { return m_reader.LineNumber(); }

    // "FILE: ends at line N, where" (or a read error).
    [[noreturn]] void ThrowEnds(const std::string& where) const;
    // "FILE: line N: cause" for the line read last.
    [[noreturn]] void ThrowAtLine(const std::string& cause) const;

  private:
    void CountNonNumber() {
        if (m_nonNumbers++ == 0) m_firstNonNumber = m_reader.LineNumber();
    }

    LineReader m_reader;
    const std::string& m_name;
    std::int64_t m_nonNumbers = 0;
    std::int64_t m_firstNonNumber = 0;
};

// Checks a grid size read from the line just read (axis 0, 1, 2): negative,
// zero (unless the format allows an empty grid) and above MAXGRID are errors.
int CheckGridSize(const MapLines& lines, std::int64_t size, int axis, bool zeroAllowed = false);

}  // namespace vyr
