#pragma once
// Parsing the grid sections of a large text map on a second thread. The
// reading thread copies the value lines of the first sections into text
// blocks and hands them over; the helper parses them into the grid while the
// reading thread goes on through the file, and parses the last sections
// itself. Each thread writes its own sections, so the grid gets exactly what
// one thread would have written.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "model/map_model.h"

namespace vyr {

class SectionParser {
  public:
    // `grid` receives section k at [i][j][k], ny values a row (j fastest).
    SectionParser(GridPlanes* grid, int nx, int ny);
    // Stops the helper (also when the read failed) and joins it.
    ~SectionParser();
    SectionParser(const SectionParser&) = delete;
    SectionParser& operator=(const SectionParser&) = delete;

    // Whether a grid of this size is worth a second thread.
    static bool Worthwhile(int nx, int ny, int nz);
    // How many of nz sections go to the helper: the reading thread only
    // copies those, and parses the rest itself.
    static int HelperSections(int nz);

    // Section k's value lines, given one at a time in file order; the first
    // is line `firstLine` of the file.
    void BeginSection(int k, std::int64_t firstLine);
    void AddLine(std::string_view line) {
        m_current.text.append(line);
        m_current.text.push_back('\n');
    }
    void EndSection();

    // Waits for the helper. The values that were not numbers (read as 0):
    // how many, and the line of the first.
    void Finish(std::int64_t* nonNumbers, std::int64_t* firstNonNumberLine);

  private:
    struct Block {
        int k = 0;
        std::int64_t firstLine = 0;
        std::string text;
    };
    void Run();
    void Parse(const Block& block);

    GridPlanes* m_grid;
    int m_nx, m_ny;
    Block m_current;
    std::mutex m_mutex;
    std::condition_variable m_ready;
    std::deque<Block> m_blocks;
    bool m_stop = false;
    std::int64_t m_nonNumbers = 0, m_firstNonNumber = 0;  // the helper's, under m_mutex
    std::thread m_thread;
};

}  // namespace vyr
