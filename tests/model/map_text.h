/*
 * Builds the text of small FOU and GRD map files for the reader tests, plus line helpers and a
 * loader for the shipped element table. FouText holds editable defaults: sizes, a value function,
 * matrix rows, shift, axes and atoms. Text() writes them one number per line in a fixed order,
 * with label lines between the blocks. Tests change fields or override the size lines to make
 * other files. GrdText writes a title, the given cell and size lines, and one value per line.
 */
#pragma once
// Small map files written as text for the reader tests.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "model/scene.h"
#include "structure/element_table.h"

namespace vyr::test {

struct FouAtomText {
    std::string symbolLine;  // the whole first line of the block, e.g. "C "
    float frac[3];
};

struct FouText {
    int nx = 3, ny = 3, nz = 3;
    // Called once per grid point with k outermost, so a test can make values any function of the
    // indices, or return any text.
    std::function<std::string(int i, int j, int k)> value = [](int i, int j, int k) {
        return std::to_string(100 * i + 10 * j + k);
    };
    // Rows of the orthogonalisation matrix; cell 10 10 5, beta 126.87 (cos -0.6).
    float ortho[9] = {10, 0, -3, 0, 10, 0, 0, 0, 4};
    float shift[3] = {0, 0, 0};
    float axis[3][4] = {{0, 1, 3, 2}, {0, 1, 3, 2}, {0, 1, 3, 2}};
    std::vector<FouAtomText> atoms = {{"C ", {0.10f, 0.10f, 0.25f}}, {"O ", {0.22f, 0.10f, 0.25f}}};
    // The count written into the file; each block has 14 lines of its own, and larger values pad
    // it with filler lines.
    int perAtom = 14;
    std::string sizeLine[3];  // overrides of lines 36-38 when not empty
    bool atomPart = true;     // false: the file ends right after the grid

    std::string Text() const;
};

inline std::string Num(float v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

inline std::string FouText::Text() const {
    std::ostringstream s;
    s << "test FOU map\nsecond title line\n";
    for (float v : ortho) s << Num(v) << "\n";
    for (float v : shift) s << Num(v) << "\n";
    s << "cell a b c alpha beta gamma\n10.0\n10.0\n5.0\n90.0\n126.86990\n90.0\n";
    s << "grid axes\n";
    for (const auto& a : axis)
        for (float v : a) s << Num(v) << "\n";
    s << "grid points nx ny nz\n";
    const int size[3] = {nx, ny, nz};
    for (int a = 0; a < 3; ++a)
        s << (sizeLine[a].empty() ? std::to_string(size[a]) : sizeLine[a]) << "\n";
    for (int k = 0; k < nz; ++k) {
        // Each section has two header lines, then nx * ny values with j varying fastest.
        s << "section " << k + 1 << " of " << nz << "\nz = " << k << "\n";
        for (int i = 0; i < nx; ++i)
            for (int j = 0; j < ny; ++j) s << value(i, j, k) << "\n";
    }
    if (!atomPart) return s.str();
    s << "atoms\n" << atoms.size() << "\n";
    // With no atoms the count 0 ends the file, and no per-atom count line is written.
    if (atoms.empty()) return s.str();
    s << perAtom << "\n";
    int n = 0;
    for (const FouAtomText& a : atoms) {
        ++n;
        // Block layout: symbol line, atom number, 1.0000, LABELn, three fractional coordinates,
        // 0.01 and the six values 4.5 to 7, fourteen lines in all.
        s << a.symbolLine << "\n" << n << "\n1.0000\nLABEL" << n << "\n";
        for (float f : a.frac) s << Num(f) << "\n";
        s << "0.01\n";
        for (int v = 9; v <= 14; ++v) s << v * 0.5 << "\n";
        for (int extra = 14; extra < perAtom; ++extra) s << "999 extra value\n";
    }
    return s.str();
}

inline std::string GrdText(const std::string& cellLine, const std::string& sizeLine,
                           const std::vector<std::string>& values) {
    std::string text = "test GRD map\n" + cellLine + "\n" + sizeLine + "\n";
    for (const std::string& v : values) text += v + "\n";
    return text;
}

inline std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream s(text);
    // getline drops each newline, and a final newline yields no empty last line.
    for (std::string line; std::getline(s, line);) lines.push_back(line);
    return lines;
}

inline std::string JoinLines(const std::vector<std::string>& lines, std::size_t count,
                             const char* end = "\n") {
    std::string text;
    // Writes at most count lines, each followed by end, and stops early when fewer exist.
    for (std::size_t n = 0; n < count && n < lines.size(); ++n) text += lines[n] + end;
    return text;
}

inline void LoadShippedElements(CDensityScene& scene) {
    const ReadResult r = ReadElementTable(scene, VYR_EXAMPLES_DIR "/../resources/atompar2.txt");
    // An ASSERT in a void helper ends only this helper, so the caller keeps running after a failed
    // load.
    ASSERT_TRUE(r.ok) << r.error;
}

}  // namespace vyr::test
