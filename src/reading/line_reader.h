#pragma once
// Sequential line reading in large blocks, without allocation per line.
// A line ends at LF; CR LF counts as one line end. The text of a line past
// kMaxLineKept bytes is skipped (no number or symbol is that long).
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <istream>
#include <memory>
#include <string_view>

namespace vyr {

class LineReader {
  public:
    static constexpr std::size_t kBlock = std::size_t{1} << 20;
    static constexpr std::size_t kMaxLineKept = kBlock;

    explicit LineReader(std::istream& in);

    // The next line without its line end; false once the input is exhausted
    // (or cannot be read further: see Failed). The view stays valid until the
    // next call.
    bool Next(std::string_view& line) {
        if (!m_skipRest && m_begin < m_end) {  // the common case: a whole line in the block
            const char* base = m_buf.get();
            const void* nl = std::memchr(base + m_begin, '\n', m_end - m_begin);
            if (nl != nullptr) {
                const char* start = base + m_begin;
                std::size_t len = static_cast<std::size_t>(static_cast<const char*>(nl) - start);
                m_begin += len + 1;
                if (len > 0 && start[len - 1] == '\r') --len;
                line = std::string_view(start, len);
                ++m_line;
                return true;
            }
        }
        return NextSlow(line);
    }
    // Skips n lines; false when the input ended first.
    bool Skip(std::int64_t n);
    // Number of lines returned so far (the number of the last line).
    std::int64_t LineNumber() const { return m_line; }
    // The stream reported a read error (as opposed to a plain end of file).
    bool Failed() const { return m_failed; }

  private:
    bool NextSlow(std::string_view& line);
    bool Refill();

    std::istream& m_in;
    std::unique_ptr<char[]> m_buf;
    std::size_t m_begin = 0;  // first unread byte
    std::size_t m_end = 0;    // end of the valid bytes
    bool m_eof = false;
    bool m_failed = false;
    bool m_skipRest = false;  // inside an over-long line whose head was returned
    std::int64_t m_line = 0;
};

}  // namespace vyr
