/*
 * Checks LineReader, which hands out one line at a time as a string_view without its line end and
 * counts lines as it goes. The tests cover the line-end forms, lines that cross the reader's
 * kBlock-sized reads, the cut of lines longer than kMaxLineKept, and Skip.
 */
#include "reading/line_reader.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace vyr {
namespace {

// Collects every line, checking after each Next that LineNumber equals the lines read so far.
std::vector<std::string> AllLines(const std::string& text) {
    std::istringstream in(text);
    LineReader reader(in);
    std::vector<std::string> lines;
    std::string_view line;
    while (reader.Next(line)) {
        lines.emplace_back(line);
        EXPECT_EQ(reader.LineNumber(), static_cast<std::int64_t>(lines.size()));
    }
    EXPECT_FALSE(reader.Next(line));  // stays exhausted
    EXPECT_FALSE(reader.Failed());
    return lines;
}

using Lines = std::vector<std::string>;

TEST(LineReader, LineEnds) {
    EXPECT_EQ(AllLines(""), Lines{});
    EXPECT_EQ(AllLines("a\nb\n"), (Lines{"a", "b"}));
    EXPECT_EQ(AllLines("a\r\nb\r\n"), (Lines{"a", "b"}));
    EXPECT_EQ(AllLines("a\nlast"), (Lines{"a", "last"}));
    EXPECT_EQ(AllLines("\n\n"), (Lines{"", ""}));
    // Only a CR directly before LF counts as part of the line end.
    EXPECT_EQ(AllLines("x\ry\r\n\r\n"), (Lines{"x\ry", ""}));  // a lone CR stays in the text
}

TEST(LineReader, LinesAcrossBlockBoundaries) {
    std::string text;
    Lines want;
    // Grows past three blocks with lines of varying length and alternating LF and CRLF, so line
    // ends fall at many offsets relative to block edges.
    for (int n = 0; text.size() < 3 * LineReader::kBlock; ++n) {
        want.push_back(std::string(n % 37, 'x') + std::to_string(n));
        text += want.back() + (n % 2 ? "\r\n" : "\n");
    }
    EXPECT_EQ(AllLines(text), want);
}

TEST(LineReader, OverLongLinesKeepTheirHead) {
    // A line over two blocks long comes back cut to kMaxLineKept characters that keep its start,
    // and the next line still begins after its real end.
    const std::string longLine = "1.5" + std::string(LineReader::kBlock * 2 + 10, '7');
    const Lines lines = AllLines("a\n" + longLine + "\nb\n" + longLine);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "a");
    EXPECT_EQ(lines[1].size(), LineReader::kMaxLineKept);
    EXPECT_EQ(lines[1].substr(0, 5), "1.577");
    EXPECT_EQ(lines[2], "b");
    EXPECT_EQ(lines[3].substr(0, 3), "1.5");
}

TEST(LineReader, SkipCountsLines) {
    std::istringstream in("1\n2\n3\n");
    LineReader reader(in);
    EXPECT_TRUE(reader.Skip(2));
    EXPECT_EQ(reader.LineNumber(), 2);
    // Only one line remains, so Skip returns false and the count stops at 3.
    EXPECT_FALSE(reader.Skip(2));
    EXPECT_EQ(reader.LineNumber(), 3);
}

}  // namespace
}  // namespace vyr
