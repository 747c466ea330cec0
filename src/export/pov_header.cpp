/*
 * Copies a POV-Ray header through PovHeaderCopier into a TextOut, stopping at the terminator line.
 * Feed splits each piece at LF; AddContent gathers a line's first 13 bytes in m_head until it can
 * tell whether the line starts with the terminator; PutContent holds back a trailing CR in case an
 * LF follows; EndLine and Finish reset the per-line state. CopyPovHeader reads the file in 64 KiB
 * pieces, while ReadPovHeader and PovHeaderPart collect the output in memory.
 */
#include "export/pov_header.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

#include "reading/regular_file.h"

namespace vyr {

namespace {

constexpr std::string_view kTerminator = "//END OF FILE";
constexpr std::size_t kPiece = 1 << 16;

}  // namespace

void PovHeaderCopier::Feed(std::string_view piece) {
    while (!m_done && !piece.empty()) {
        const std::size_t nl = piece.find('\n');
        AddContent(piece.substr(0, nl));
        // Without an LF the line goes on in the next piece, so its state is kept.
        if (m_done || nl == std::string_view::npos) return;
        EndLine();
        piece.remove_prefix(nl + 1);
    }
}

void PovHeaderCopier::AddContent(std::string_view text) {
    if (text.empty()) return;
    m_inLine = true;
    if (!m_decided) {
        // Only the bytes still needed to reach 13 are taken: with 10 in m_head and 20 in text, 3
        // are taken.
        const std::size_t take = std::min(kTerminator.size() - m_head.size(), text.size());
        m_head.append(text.substr(0, take));
        text.remove_prefix(take);
        if (m_head.size() < kTerminator.size()) return;
        // Only the first 13 bytes are compared, so "//END OF FILE extra" also ends the copy.
        if (m_head == kTerminator) {
            m_done = true;
            return;
        }
        m_decided = true;
        // The line is known to be ordinary, so its gathered start goes out and later bytes bypass
        // m_head.
        PutContent(m_head);
    }
    PutContent(text);
}

void PovHeaderCopier::PutContent(std::string_view text) {
    if (text.empty()) return;
    // A CR held from the previous content was not followed by LF, so it is real text: "ab\r" then
    // "c" gives "ab\rc".
    if (m_cr) m_out.Put("\r");
    m_cr = text.back() == '\r';
    if (m_cr) text.remove_suffix(1);
    m_out.Put(text);
}

void PovHeaderCopier::EndLine() {
    if (!m_decided) {
        // Shorter than the terminator: a plain line, its CR LF end removed.
        if (!m_head.empty() && m_head.back() == '\r') m_head.pop_back();
        m_out.Put(m_head);
    }
    // When the line was decided, a held CR is dropped here because it preceded this LF.
    m_out.Put("\n");
    m_head.clear();
    m_decided = m_cr = m_inLine = false;
}

void PovHeaderCopier::Finish() {
    // Nothing is pending after the terminator or right after an LF.
    if (m_done || !m_inLine) return;
    // A last line without LF keeps a final CR.
    if (!m_decided) m_out.Put(m_head);
    if (m_cr) m_out.Put("\r");
    m_out.Put("\n");
    m_head.clear();
    m_decided = m_cr = m_inLine = false;
}

Result CopyPovHeader(const std::string& path, TextOut& out) {
    int fd = -1;
    const Result opened = OpenRegularFile(path, fd);
    if (!opened.ok) return opened;
    std::string error;
    PovHeaderCopier copier(out);
    const std::unique_ptr<char[]> buf(new char[kPiece]);
    // Reading stops once the terminator is met, so the rest of the file is never read.
    while (!copier.Done()) {
        const ssize_t n = read(fd, buf.get(), kPiece);
        // A zero read is the end of the file.
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            error = path + ": " + std::strerror(errno);
            break;
        }
        copier.Feed(std::string_view(buf.get(), static_cast<std::size_t>(n)));
    }
    // The descriptor is closed on both the error and the success path.
    close(fd);
    if (!error.empty()) return Result::Failure(error);
    copier.Finish();
    return Result::Success();
}

PovHeaderText ReadPovHeader(const std::string& path) {
    PovHeaderText result;
    TextOut out;
    const Result copied = CopyPovHeader(path, out);
    if (!copied.ok) {
        result.error = copied.error;
        return result;
    }
    result.text = out.Text();
    result.ok = true;
    return result;
}

std::string PovHeaderPart(const std::string& header) {
    TextOut out;
    PovHeaderCopier copier(out);
    copier.Feed(header);
    copier.Finish();
    return out.Text();
}

}  // namespace vyr
