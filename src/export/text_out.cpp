/*
 * Flush hands the buffered text to the AtomicFile and empties the buffer.
 */
#include "export/text_out.h"

#include "export/atomic_file.h"

namespace vyr {

void TextOut::Flush() {
    if (m_file == nullptr) return;
    m_file->Write(m_text);
    m_text.clear();
}

}  // namespace vyr
