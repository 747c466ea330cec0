/*
 * Splits an istream into lines through a single buffer of kBlock characters. The unread part lies
 * between m_begin and m_end, and Refill slides it to the front before reading more, so a returned
 * view into the buffer lasts only until the next read. NextSlow handles the cases that need more
 * input: CRLF endings, a final line with no line end, and lines longer than the buffer. Such lines
 * are cut to kMaxLineKept and the rest is discarded. m_line counts returned lines.
 */
#include "reading/line_reader.h"

#include <cstring>

namespace vyr {

LineReader::LineReader(std::istream& in) : m_in(in), m_buf(new char[kBlock]) {}

// Moves the unread tail to the front and reads more behind it. False when
// nothing more could be read.
bool LineReader::Refill() {
    // Once the stream has ended or failed, no further read is tried.
    if (m_eof) return false;
    const std::size_t tail = m_end - m_begin;
    // Keeps a partial line so that its rest can be read behind it.
    if (tail > 0 && m_begin > 0) std::memmove(m_buf.get(), m_buf.get() + m_begin, tail);
    m_begin = 0;
    m_end = tail;
    m_in.read(m_buf.get() + m_end, static_cast<std::streamsize>(kBlock - m_end));
    const std::streamsize got = m_in.gcount();
    m_end += static_cast<std::size_t>(got);
    if (m_in.bad()) m_failed = true;
    // A short read, end of file or any failure all mark the end; m_failed records only a hard
    // stream error.
    if (!m_in) m_eof = true;
    // True only when new bytes arrived.
    return got > 0;
}

bool LineReader::NextSlow(std::string_view& line) {
    for (;;) {
        char* base = m_buf.get();
        const void* nl =
            m_begin < m_end ? std::memchr(base + m_begin, '\n', m_end - m_begin) : nullptr;
        if (nl != nullptr) {
            const std::size_t at = static_cast<std::size_t>(static_cast<const char*>(nl) - base);
            std::size_t len = at - m_begin;
            const std::size_t start = m_begin;
            m_begin = at + 1;
            if (m_skipRest) {  // the end of an over-long line already returned
                m_skipRest = false;
                continue;
            }
            // Drops the carriage return of a CRLF ending.
            if (len > 0 && base[start + len - 1] == '\r') --len;
            line = std::string_view(base + start, len);
            ++m_line;
            return true;
        }
        // A full buffer without a newline: the first time, its first kMaxLineKept characters are
        // returned as one line. Later buffers are dropped until the newline is found.
        if (m_end - m_begin == kBlock) {  // a line longer than the block
            const bool head = !m_skipRest;
            m_skipRest = true;
            m_begin = m_end;
            if (head) {
                line = std::string_view(base, kMaxLineKept);
                ++m_line;
                return true;
            }
        }
        // At end of input, an unterminated last line is returned. If it is the tail of an
        // over-long line, it is dropped instead.
        if (!Refill()) {
            if (m_begin == m_end) return false;
            // The last line has no line end.
            const std::size_t start = m_begin;
            m_begin = m_end;
            if (m_skipRest) {
                m_skipRest = false;
                return false;
            }
            line = std::string_view(base + start, m_end - start);
            ++m_line;
            return true;
        }
    }
}

// False when input ends before n lines; n of zero or less skips nothing and returns true.
bool LineReader::Skip(std::int64_t n) {
    std::string_view line;
    for (std::int64_t i = 0; i < n; ++i)
        if (!Next(line)) return false;
    return true;
}

}  // namespace vyr
