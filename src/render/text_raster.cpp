// Part of the rendering library (it serves only drawing), though it calls no
// OpenGL itself.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>

#include "render/text_raster.h"

namespace vyr {

namespace {

// The code points of UTF-8 text; malformed bytes are skipped.
std::vector<char32_t> CodePoints(std::string_view s) {
    std::vector<char32_t> out;
    // Walks the bytes and decodes one sequence per step, or skips a single byte when the sequence
    // is malformed.
    for (std::size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        int extra = -1;  // continuation bytes that follow
        // The lead byte sets the length. 0xxxxxxx has no continuation bytes, 110xxxxx has 1,
        // 1110xxxx has 2 and 11110xxx has 3. A stray continuation byte or any other lead keeps -1
        // and is skipped.
        if (c < 0x80)
            extra = 0;
        else if ((c >> 5) == 6)
            extra = 1;
        else if ((c >> 4) == 14)
            extra = 2;
        else if ((c >> 3) == 30)
            extra = 3;
        // A sequence cut off by the end of the text is dropped one byte at a time.
        if (extra < 0 || i + extra >= s.size()) {
            ++i;
            continue;
        }
        // Keeps only the payload bits of the lead byte: 0x1F for two bytes, 0x0F for three, 0x07
        // for four. Example: C3 A9 gives 0xC3 & 0x1F = 3, then (3 << 6) | 0x29 = 0xE9.
        char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
        bool ok = true;
        for (int n = 1; n <= extra; ++n) {
            const unsigned char d = static_cast<unsigned char>(s[i + n]);
            ok = ok && (d >> 6) == 2;
            cp = (cp << 6) | (d & 0x3F);
        }
        // On a bad continuation byte the decoder moves on by just one byte, so the next byte is
        // examined again as a possible lead.
        i += ok ? extra + 1 : 1;
        if (ok) out.push_back(cp);
    }
    return out;
}

}  // namespace

// The face is released before the library that owns it.
TextRaster::~TextRaster() {
    if (m_face != nullptr) FT_Done_Face(m_face);
    if (m_library != nullptr) FT_Done_FreeType(m_library);
}

// The FreeType library is started once and reused across calls. The previous face is released
// before the new one is tried, so a failed Open leaves no font open and IsOpen returns false.
std::string TextRaster::Open(const std::string& fontFile, int pixelSize) {
    if (m_library == nullptr && FT_Init_FreeType(&m_library) != 0) {
        m_library = nullptr;
        return "cannot start FreeType";
    }
    if (m_face != nullptr) FT_Done_Face(m_face);
    m_face = nullptr;
    FT_Face face = nullptr;
    if (FT_New_Face(m_library, fontFile.c_str(), 0, &face) != 0)
        return fontFile + ": cannot be read as a font";
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize)) != 0) {
        FT_Done_Face(face);
        return fontFile + ": no size of " + std::to_string(pixelSize) + " pixels";
    }
    m_face = face;
    const FT_Size_Metrics& metrics = face->size->metrics;
    // The metrics are in 26.6 fixed point, and adding 63 before shifting by 6 rounds up to whole
    // pixels. The descender is negative, hence the negation. Example: an ascender of 909 units
    // gives (909 + 63) >> 6 = 15 pixels.
    m_descent = static_cast<int>((-metrics.descender + 63) >> 6);
    m_lineHeight = static_cast<int>((metrics.ascender + 63) >> 6) + m_descent;
    return "";
}

// With no font open, an empty 0 x 0 bitmap is returned.
TextBitmap TextRaster::Render(std::string_view utf8) const {
    TextBitmap bitmap;
    if (m_face == nullptr) return bitmap;
    const std::vector<char32_t> text = CodePoints(utf8);
    // First pass: the width from the advances; second: the glyphs.
    int width = 0;
    // Each glyph is loaded twice, once per pass. A glyph that fails to load adds no width here and
    // is also skipped below, so the two passes agree.
    for (char32_t cp : text)
        if (FT_Load_Char(m_face, cp, FT_LOAD_DEFAULT) == 0)
            width += static_cast<int>((m_face->glyph->advance.x + 63) >> 6);
    bitmap.width = width;
    bitmap.height = m_lineHeight;
    bitmap.descent = m_descent;
    bitmap.coverage.assign(static_cast<std::size_t>(width) * m_lineHeight, 0);
    int penX = 0;
    for (char32_t cp : text) {
        if (FT_Load_Char(m_face, cp, FT_LOAD_RENDER) != 0) continue;
        const FT_GlyphSlot g = m_face->glyph;
        const FT_Bitmap& b = g->bitmap;
        for (unsigned row = 0; row < b.rows; ++row) {
            // Glyph row 0 is its top, bitmap_top rows above the baseline.
            const int y = m_descent + g->bitmap_top - 1 - static_cast<int>(row);
            if (y < 0 || y >= m_lineHeight) continue;
            for (unsigned col = 0; col < b.width; ++col) {
                const int x = penX + g->bitmap_left + static_cast<int>(col);
                // Ink falling outside the measured width or line height is clipped.
                if (x < 0 || x >= width) continue;
                std::uint8_t& out = bitmap.coverage[static_cast<std::size_t>(y) * width + x];
                // Taking the maximum means overlapping glyphs never erase each other's coverage.
                out = std::max(out, b.buffer[row * b.pitch + col]);
            }
        }
        penX += static_cast<int>((g->advance.x + 63) >> 6);
    }
    return bitmap;
}

// VYR_FONT_FILE is defined when the program is built.
const char* DefaultFontFile() {
    return VYR_FONT_FILE;
}

}  // namespace vyr
