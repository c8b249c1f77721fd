#pragma once
#include <string>

struct _TTF_Font;
struct SDL_Surface;

namespace engine {

class IconCatalog;

// The faces text is drawn with: the game font (regular, bold), a fallback
// for the glyphs the game font lacks, and the icon font.
enum class FontFace { Regular, Bold, FallbackRegular, FallbackBold, Icons };

// Font files from <assets>/fonts, opened on demand per pixel size. Works
// without a window or a renderer, so layout can measure before the first
// frame and in tests. Main thread only.
class Fonts {
public:
    struct Metrics {
        float ascent = 0;    // pixels above the baseline
        float descent = 0;   // pixels below the baseline, negative
        float lineSkip = 0;  // baseline to baseline
    };

    // The font at this pixel size, with glyphs stroked by `outline` pixels
    // when non-zero; null when the file cannot be opened (logged once).
    // The pointer stays valid across the next few dozen calls.
    static _TTF_Font* Get(FontFace face, int pixelSize, int outline = 0);
    static bool HasGlyph(FontFace face, char32_t c);
    // The game face of that weight when it has the glyph, else the fallback
    // when it has it, else the game face (which draws its missing-glyph box).
    static FontFace FaceFor(char32_t c, bool bold);
    static Metrics LineMetrics(FontFace face, int pixelSize);
    // Advance width of a UTF-8 string, pixels.
    static int Width(FontFace face, int pixelSize, const std::string& utf8);
    // The string in white on transparent (ARGB8888), baseline at the
    // face's ascent from the top; the caller frees it. Null when nothing
    // can be drawn.
    static SDL_Surface* RenderWhite(FontFace face, int pixelSize, int outline, const std::string& utf8);

    // Icon names of the icon font, read once from font-awesome.css.
    static const IconCatalog& Icons();

    // <assets>/fonts unless set (tools, tests).
    static std::string Folder();
    static void SetFolder(const std::string& folder);
    // Closes every open font (and the font library).
    static void Shutdown();
};

}  // namespace engine
