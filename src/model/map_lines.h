#pragma once
// Line access for the map readers: values by line, and the file's name, line
// number and place for the messages of a file that is cut short or wrong.
#include <cstdint>
#include <istream>
#include <string>
#include <string_view>

#include "model/line_reader.h"
#include "model/number_parse.h"
#include "model/read_error.h"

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
    float Float(const char* where) { return ParseFloat(Line(where)); }
    std::int64_t Int(const char* where) { return ParseInt(Line(where)); }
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
    LineReader m_reader;
    const std::string& m_name;
};

// Checks a grid size read from the line just read (axis 0, 1, 2): negative,
// zero (a map needs a grid point) and above MAXGRID are errors.
int CheckGridSize(const MapLines& lines, std::int64_t size, int axis);

}  // namespace vyr
