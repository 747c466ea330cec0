#include "reading/section_parser.h"

#include <cstring>
#include <utility>

#include "reading/number_parse.h"

namespace vyr {

namespace {

// About a million values (10 MB of text): below that a read takes a few
// milliseconds and a thread would not pay for itself.
constexpr std::int64_t kParallelFromValues = std::int64_t{1} << 20;

}  // namespace

SectionParser::SectionParser(GridPlanes* grid, int nx, int ny)
    : m_grid(grid), m_nx(nx), m_ny(ny), m_thread([this] { Run(); }) {}

SectionParser::~SectionParser() {
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
        m_blocks.clear();
    }
    m_ready.notify_one();
    if (m_thread.joinable()) m_thread.join();
}

bool SectionParser::Worthwhile(int nx, int ny, int nz) {
    return std::thread::hardware_concurrency() >= 2 &&
           std::int64_t{nx} * ny * nz >= kParallelFromValues;
}

int SectionParser::HelperSections(int nz) {
    // Copying a line costs the reading thread about a third of parsing it:
    // three fifths of the sections to the helper balance the two threads.
    return nz * 3 / 5;
}

void SectionParser::BeginSection(int k, std::int64_t firstLine) {
    m_current.k = k;
    m_current.firstLine = firstLine;
    m_current.text.clear();
}

void SectionParser::EndSection() {
    Block block;
    block.k = m_current.k;
    block.firstLine = m_current.firstLine;
    block.text.reserve(m_current.text.size());
    std::swap(block.text, m_current.text);
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_blocks.push_back(std::move(block));
    }
    m_ready.notify_one();
}

void SectionParser::Finish(std::int64_t* nonNumbers, std::int64_t* firstNonNumberLine) {
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;  // after the blocks already given
    }
    m_ready.notify_one();
    if (m_thread.joinable()) m_thread.join();
    *nonNumbers = m_nonNumbers;
    *firstNonNumberLine = m_firstNonNumber;
}

void SectionParser::Run() {
    for (;;) {
        Block block;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_ready.wait(lock, [this] { return m_stop || !m_blocks.empty(); });
            if (m_blocks.empty()) return;
            block = std::move(m_blocks.front());
            m_blocks.pop_front();
        }
        Parse(block);
    }
}

// As the reading thread parses a line: the number at its start, or 0 counted
// as a value that is not a number.
void SectionParser::Parse(const Block& block) {
    const char* p = block.text.data();
    const char* const end = p + block.text.size();
    std::int64_t line = block.firstLine;
    std::int64_t nonNumbers = 0, first = 0;
    for (int i = 0; i < m_nx; ++i) {
        for (int j = 0; j < m_ny; ++j, ++line) {
            const char* nl = static_cast<const char*>(std::memchr(p, '\n', end - p));
            const char* at = p;
            float v = 0;
            if (!ScanFloat(at, nl, v) && nonNumbers++ == 0) first = line;
            m_grid[i][j][block.k] = v;
            p = nl + 1;
        }
    }
    if (nonNumbers == 0) return;
    const std::lock_guard<std::mutex> lock(m_mutex);
    if (m_nonNumbers == 0 || first < m_firstNonNumber) m_firstNonNumber = first;
    m_nonNumbers += nonNumbers;
}

}  // namespace vyr
