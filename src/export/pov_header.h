#pragma once
// The user's POV-Ray header as it goes into the written file: every line before
// the first line whose first 13 characters are "//END OF FILE" (all lines when
// there is none), each ended by LF; CR LF and LF line ends are removed on
// reading. The header is copied in fixed-size pieces, never held whole.
#include <string>
#include <string_view>

#include "export/text_out.h"
#include "model/result.h"

namespace vyr {

// Copies a header fed in pieces of any size, split anywhere.
class PovHeaderCopier {
  public:
    explicit PovHeaderCopier(TextOut& out) : m_out(out) {}
    void Feed(std::string_view piece);
    // After the last piece: ends a last line that has no line end.
    void Finish();
    // The terminator line was met; nothing more is copied.
    bool Done() const { return m_done; }

  private:
    void AddContent(std::string_view text);
    void PutContent(std::string_view text);
    void EndLine();

    TextOut& m_out;
    std::string m_head;      // the first bytes of a line until it is known not to end the copy
    bool m_decided = false;  // the line is no terminator: its bytes go straight out
    bool m_cr = false;       // a CR held back: it may be half of a CR LF line end
    bool m_inLine = false;   // bytes of an unfinished line were fed
    bool m_done = false;
};

// Copies the header file `path` (a regular file) to `out`; fails with
// "FILE: cause" or "FILE is not a regular file".
Result CopyPovHeader(const std::string& path, TextOut& out);

struct PovHeaderText : Result {
    std::string text;
};
// The copied part of a header file, in memory.
PovHeaderText ReadPovHeader(const std::string& path);
// The copied part of a header held in memory.
std::string PovHeaderPart(const std::string& header);

}  // namespace vyr
