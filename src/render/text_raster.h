#pragma once
// Text as coverage bitmaps through FreeType, with the font the program ships
// against (DejaVu Sans), so that the window and the headless picture show the
// same glyphs. No OpenGL here: drawing the bitmaps is the renderer's part.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

typedef struct FT_LibraryRec_* FT_Library;
typedef struct FT_FaceRec_* FT_Face;

namespace vyr {

// One line of text: coverage 0 .. 255 per pixel, rows bottom-up (as OpenGL
// reads them), `height` = the font's line height, the baseline `descent`
// rows above the bottom row.
struct TextBitmap {
    int width = 0, height = 0, descent = 0;
    std::vector<std::uint8_t> coverage;
};

class TextRaster {
  public:
    TextRaster() = default;
    ~TextRaster();
    TextRaster(const TextRaster&) = delete;
    TextRaster& operator=(const TextRaster&) = delete;

    // Opens the font file at a size in pixels. Returns "" or the cause.
    std::string Open(const std::string& fontFile, int pixelSize);
    bool IsOpen() const { return m_face != nullptr; }
    int LineHeight() const { return m_lineHeight; }

    // Renders UTF-8 text on one line; characters the font lacks draw as its
    // missing-glyph box, invalid bytes are skipped.
    TextBitmap Render(std::string_view utf8) const;

  private:
    FT_Library m_library = nullptr;
    FT_Face m_face = nullptr;
    int m_lineHeight = 0, m_descent = 0;
};

// The font file found when the program was built.
const char* DefaultFontFile();

}  // namespace vyr
