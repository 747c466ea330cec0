/*
 * Parses the text of a SHELXL .fcf through gemmi's CIF reader into an FcfData. ParseFcf reads the
 * document, takes the first data block and fills the cell, then the symmetry operations, then the
 * reflections, stopping at the first failure. Every failure is raised as ReadError text that
 * begins with the file name. gemmi's own parse messages are reworded by ParseErrorText into the
 * "NAME: line N: cause" form.
 */
#include "reading/fcf_file.h"

#include <cctype>
#include <cmath>
#include <exception>
#include <gemmi/cif.hpp>
#include <gemmi/numb.hpp>

#include "reading/cell_check.h"
#include "reading/read_error.h"

namespace vyr {

namespace {

namespace cif = gemmi::cif;

// Never returns; every refusal in this file passes through here so the message always starts with
// "NAME: ".
[[noreturn]] void Fail(const std::string& name, const std::string& cause) {
    throw ReadError{name + ": " + cause};
}

// gemmi says "NAME:LINE:COLUMN: cause" or "NAME:LINE in BLOCK: cause"; Vyr
// says "NAME: line LINE: cause".
std::string ParseErrorText(const std::string& what, const std::string& name) {
    if (what.rfind(name + ":", 0) != 0) return name + ": " + what;
    std::size_t at = name.size() + 1;
    const std::size_t lineAt = at;
    while (at < what.size() && std::isdigit(static_cast<unsigned char>(what[at]))) ++at;
    const std::string line = what.substr(lineAt, at - lineAt);
    std::string cause = what.substr(at);
    if (!cause.empty() && cause[0] == ':') {  // a column follows
        std::size_t c = 1;
        while (c < cause.size() && std::isdigit(static_cast<unsigned char>(cause[c]))) ++c;
        cause.erase(0, c);
    }
    if (!cause.empty() && cause[0] == ':') cause.erase(0, 1);
    while (!cause.empty() && cause[0] == ' ') cause.erase(0, 1);
    // No digits followed the name, so there is no line to report.
    if (line.empty()) return name + ": " + cause;
    return name + ": line " + line + ": " + cause;
}

// A null value means the tag is absent. Any value that does not convert to a finite number is
// refused and quoted in the message.
double Number(const std::string* value, const std::string& name, const std::string& tag) {
    if (!value) Fail(name, "no " + tag);
    const double v = cif::as_number(*value);
    if (!std::isfinite(v)) Fail(name, tag + " '" + *value + "' is not a number");
    return v;
}

void ReadCell(cif::Block& block, const std::string& name, FcfData& data) {
    static const char* kTags[6] = {"_cell_length_a",    "_cell_length_b",   "_cell_length_c",
                                   "_cell_angle_alpha", "_cell_angle_beta", "_cell_angle_gamma"};
    // Reads in double and stores as float; a missing or non-numeric parameter stops the read with
    // its tag named.
    for (int n = 0; n < 6; ++n)
        data.cell[n] = static_cast<float>(Number(block.find_value(kTags[n]), name, kTags[n]));
    // gemmi aborts on a straight angle; refuse every impossible cell first.
    const std::string problem = CellProblem(data.cell);
    if (!problem.empty()) Fail(name, problem);
}

void ReadOperations(cif::Block& block, const std::string& name, FcfData& data) {
    cif::Column ops = block.find_values("_space_group_symop_operation_xyz");
    // The older tag is tried only when the newer loop is absent.
    if (!ops.item()) ops = block.find_values("_symmetry_equiv_pos_as_xyz");
    // Fails both when neither tag exists and when the loop is empty.
    if (!ops.item() || ops.length() == 0)
        Fail(name,
             "no symmetry operations (_space_group_symop_operation_xyz or "
             "_symmetry_equiv_pos_as_xyz)");
    for (const std::string& value : ops) {
        const std::string triplet = cif::as_string(value);
        // gemmi multiplies the numbers of a triplet without an overflow check;
        // an operation's factors and translations have a digit or two.
        std::size_t digits = 0;
        for (char ch : triplet) {
            // Counts consecutive digits and resets on any other character, so "x+1/2" passes and a
            // run such as "1234" fails at its fourth digit.
            digits = std::isdigit(static_cast<unsigned char>(ch)) ? digits + 1 : 0;
            if (digits > 3) Fail(name, "symmetry operation '" + triplet + "': a number too long");
        }
        // gemmi's own complaint about a malformed triplet is kept, with the triplet quoted in
        // front.
        try {
            data.ops.push_back(gemmi::parse_triplet(triplet));
        } catch (const std::exception& e) {
            Fail(name, "symmetry operation '" + triplet + "': " + e.what());
        }
    }
}

void ReadReflections(cif::Block& block, const std::string& name, FcfData& data) {
    // The list code is checked only when present; an .fcf without it is accepted.
    if (const std::string* code = block.find_value("_shelx_refln_list_code")) {
        if (cif::as_string(*code) != "6")
            Fail(name, "LIST " + cif::as_string(*code) +
                           " reflections: a map needs LIST 6 (Fo², Fc and phase)");
    }
    // ok() is false if any of the six columns is missing; row[0] to row[5] follow the order of
    // these names.
    cif::Table table = block.find(
        "_refln_", {"index_h", "index_k", "index_l", "F_squared_meas", "F_calc", "phase_calc"});
    if (!table.ok())
        Fail(name,
             "no loop of _refln_index_h, _refln_index_k, _refln_index_l, "
             "_refln_F_squared_meas, _refln_F_calc and _refln_phase_calc (SHELXL LIST 6)");
    data.reflections.reserve(table.length());
    // 1-based reflection number used in every message about this row.
    int n = 0;
    for (cif::Table::Row row : table) {
        ++n;
        const std::string where = "reflection " + std::to_string(n);
        FcfReflection r;
        const double hkl[3] = {Number(&row[0], name, where + " h"),
                               Number(&row[1], name, where + " k"),
                               Number(&row[2], name, where + " l")};
        // Requiring whole values with magnitude at most 1000 makes the int casts below exact; e.g.
        // 2.5 or 1001 is refused.
        for (double v : hkl)
            if (v != std::floor(v) || std::fabs(v) > 1000)
                Fail(name,
                     where + ": index " + std::to_string(v) + " is not an integer up to 1000");
        r.h = static_cast<int>(hkl[0]);
        r.k = static_cast<int>(hkl[1]);
        r.l = static_cast<int>(hkl[2]);
        // Kept as read, negative values included.
        r.fo2 = Number(&row[3], name, where + " Fo²");
        r.fc = Number(&row[4], name, where + " Fc");
        r.phase = Number(&row[5], name, where + " phase");
        data.reflections.push_back(r);
    }
}

}  // namespace

// Only the first data block is read; any others are ignored.
FcfData ParseFcf(const std::string& text, const std::string& name) {
    cif::Document doc;
    try {
        doc = cif::read_memory(text.data(), text.size(), name.c_str());
    } catch (const std::exception& e) {
        throw ReadError{ParseErrorText(e.what(), name)};
    }
    if (doc.blocks.empty()) Fail(name, "no data block (data_)");
    cif::Block& block = doc.blocks[0];
    FcfData data;
    // Cell, then operations, then reflections; the first refusal ends the parse, so a bad cell is
    // reported even when the reflections are also bad.
    try {
        ReadCell(block, name, data);
        ReadOperations(block, name, data);
        ReadReflections(block, name, data);
    } catch (const std::exception& e) {
        // Whatever else gemmi refuses is still a fault of this file.
        Fail(name, e.what());
    }
    return data;
}

}  // namespace vyr
