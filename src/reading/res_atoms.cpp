#include "reading/res_atoms.h"

#include <fast_float/fast_float.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <set>
#include <sstream>

#include "reading/map_lines.h"

namespace vyr {

namespace {

// SHELXL's instructions; an atom name never equals one of them.
const std::set<std::string>& Instructions() {
    static const std::set<std::string> names = {
        "ABIN", "ACTA", "AFIX", "ANIS", "ANSC", "ANSR", "BASF", "BIND", "BLOC", "BOND", "BUMP",
        "CELL", "CGLS", "CHIV", "CONF", "CONN", "DAMP", "DANG", "DEFS", "DELU", "DFIX", "DISP",
        "EADP", "END",  "EQIV", "EXTI", "EXYZ", "FEND", "FLAT", "FMAP", "FRAG", "FREE", "FVAR",
        "GRID", "HFIX", "HKLF", "HOPE", "HTAB", "ISOR", "LATT", "LAUE", "LIST", "L.S.", "MERG",
        "MORE", "MOVE", "MPLA", "NCSY", "NEUT", "OMIT", "PART", "PLAN", "PRIG", "REM",  "RESI",
        "RIGU", "RTAB", "SADI", "SAME", "SFAC", "SHEL", "SIMU", "SIZE", "SPEC", "STIR", "SUMP",
        "SWAT", "SYMM", "TEMP", "TIME", "TITL", "TWIN", "TWST", "UNIT", "WGHT", "WIGL", "WPDB",
        "XNPD", "ZERR", "BEDE", "LONE", "MOLE", "POLY", "DELU", "XYZT"};
    return names;
}

std::string Upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

std::vector<std::string> Tokens(const std::string& text) {
    std::vector<std::string> out;
    std::string token;
    for (char c : text) {
        if (c == '!') break;  // a comment to the end of the line
        if (c == ' ' || c == '\t' || c == '\r') {
            if (!token.empty()) out.push_back(token), token.clear();
        } else {
            token += c;
        }
    }
    if (!token.empty()) out.push_back(token);
    return out;
}

bool Number(const std::string& text, double* out) {
    const char* p = text.data();
    const char* end = p + text.size();
    if (p != end && *p == '+') ++p;
    const fast_float::from_chars_result r = fast_float::from_chars(p, end, *out);
    return r.ec == std::errc() && r.ptr == end && std::isfinite(*out);
}

// A free variable's number as SHELXL would print it, however large.
std::string FreeVariableText(double m) {
    char text[32];
    std::snprintf(text, sizeof text, "%.0f", m);
    return text;
}

std::string ElementName(const std::string& sfac) {
    std::string e;
    for (char c : sfac)
        if (std::isalpha(static_cast<unsigned char>(c)) && e.size() < 2)
            e += static_cast<char>(e.empty() ? std::toupper(static_cast<unsigned char>(c))
                                             : std::tolower(static_cast<unsigned char>(c)));
    return e;
}

// Where the "=" that continues a statement on the next line stands: the last
// character before any "!" comment, blanks aside; npos when there is none. A
// line that is all comment, or a REM, never continues.
std::size_t ContinuationMark(const std::string& t) {
    if (t.compare(0, 3, "REM") == 0) return std::string::npos;
    const std::size_t code = std::min(t.find('!'), t.size());
    if (code == 0) return std::string::npos;
    const std::size_t last = t.find_last_not_of(" \t\r", code - 1);
    return last != std::string::npos && t[last] == '=' ? last : std::string::npos;
}

// One instruction or atom with its continuation lines ("=" at the end) joined.
bool NextStatement(MapLines& lines, std::string* text, int* first) {
    std::string_view line;
    if (!lines.Reader().Next(line)) return false;
    *first = static_cast<int>(lines.LineNumber());
    *text = std::string(line);
    for (std::size_t mark; (mark = ContinuationMark(*text)) != std::string::npos;) {
        text->erase(mark);
        if (!lines.Reader().Next(line)) break;
        *text += ' ';
        *text += line;
    }
    return true;
}

}  // namespace

std::vector<ResAtom> ParseResAtoms(std::istream& in, const std::string& name) {
    MapLines lines(in, name);
    std::vector<std::string> sfac;
    std::vector<double> fvar;
    std::vector<ResAtom> atoms;
    std::string text;
    int first = 0;
    auto fail = [&](const std::string& cause) {
        throw ReadError{name + ": line " + std::to_string(first) + ": " + cause};
    };
    while (NextStatement(lines, &text, &first)) {
        const std::vector<std::string> t = Tokens(text);
        if (t.empty()) continue;
        const std::string word = Upper(t[0]);
        if (word == "END" || word == "HKLF") break;
        if (word == "SFAC") {
            double v = 0;
            // Either "SFAC C H N O" or one element followed by its scattering factors.
            const bool longForm = t.size() > 2 && Number(t[2], &v);
            for (std::size_t n = 1; n < (longForm ? 2 : t.size()); ++n)
                sfac.push_back(ElementName(t[n]));
            continue;
        }
        if (word == "FVAR") {
            for (std::size_t n = 1; n < t.size(); ++n) {
                double v = 0;
                if (!Number(t[n], &v)) fail("free variable '" + t[n] + "' is not a number");
                fvar.push_back(v);
            }
            continue;
        }
        if (Instructions().count(word) || word.size() > 4 || t.size() < 5 || word[0] == 'Q')
            continue;
        double number = 0, xyz[3];
        if (!Number(t[1], &number) || number != std::floor(number)) continue;
        if (!Number(t[2], &xyz[0]) || !Number(t[3], &xyz[1]) || !Number(t[4], &xyz[2])) continue;
        // Compared as doubles: a huge number must not be cast to int.
        if (number < 1 || number > static_cast<double>(sfac.size()))
            fail("atom " + t[0] + ": SFAC number " + t[1] + " is not one of the " +
                 std::to_string(sfac.size()) + " SFAC elements");
        ResAtom atom;
        atom.label = t[0];
        atom.element = sfac[static_cast<std::size_t>(number) - 1];
        atom.line = first;
        for (int a = 0; a < 3; ++a) {
            // 10 m + p: m = 1 a fixed p, m > 1 p times free variable m (p (fv - 1) if negative).
            const double v = xyz[a];
            const double m = std::floor((std::fabs(v) + 5.0) / 10.0);
            double p = v;
            if (m >= 1) {
                p = std::fabs(v) - 10.0 * m;
                if (m >= 2) {
                    if (m > static_cast<double>(fvar.size()))
                        fail("atom " + t[0] + ": free variable " + FreeVariableText(m) +
                             " is not defined by FVAR");
                    const double fv = fvar[static_cast<std::size_t>(m) - 1];
                    p *= v > 0 ? fv : fv - 1.0;
                } else if (v < 0) {
                    p = -p;
                }
            }
            atom.frac[a] = static_cast<float>(p);
        }
        atoms.push_back(atom);
    }
    return atoms;
}

}  // namespace vyr
