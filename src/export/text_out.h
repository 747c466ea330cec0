#pragma once
// Text output of the writers: kept in memory, or passed on to an AtomicFile in
// large blocks so that a file of any size is written with bounded memory.
#include <cmath>
#include <string>
#include <string_view>

#include "export/fixed_format.h"

namespace vyr {

class AtomicFile;

class TextOut {
  public:
    TextOut() = default;  // keeps all text in Text()
    explicit TextOut(AtomicFile* file) : m_file(file) {}

    void Put(std::string_view text) {
        m_text.append(text);
        if (m_file != nullptr && m_text.size() >= kBlock) Flush();
    }
    // printf "%f" (width 0) or "%W.6f" of v, in the "C" locale. A number that
    // is not finite is remembered: no file may be finished with one.
    void PutFixed(double v, int width = 0) {
        if (!std::isfinite(v)) m_nonFinite = true;
        AppendFixed(m_text, v, width);
    }
    bool WroteNonFinite() const { return m_nonFinite; }
    // Hands the buffered text to the file (nothing without a file).
    void Flush();

    const std::string& Text() const { return m_text; }

  private:
    static constexpr std::size_t kBlock = 1 << 16;
    AtomicFile* m_file = nullptr;
    std::string m_text;
    bool m_nonFinite = false;
};

}  // namespace vyr
