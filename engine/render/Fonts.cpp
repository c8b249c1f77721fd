/*
 * Keeps a cache of open fonts keyed by face, pixel size and outline, and answers text measuring,
 * glyph lookup and rendering from it. The text calls go through Get, which returns a cached font
 * or opens the file, starting the font library on first need. One static state holds the cache,
 * the remembered failures and the icon names, without a lock. Closing the cache or evicting an
 * entry invalidates the pointers Get handed out.
 */
#include "engine/render/Fonts.h"

#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <tuple>

#include "engine/core/Log.h"
#include "engine/platform/Storage.h"
#include "engine/render/IconCatalog.h"

namespace engine {
namespace {

// Get evicts before it inserts, so the cache never holds more than 64 fonts.
constexpr size_t kMaxOpenFonts = 64;
// Pixel sizes asked for are kept in this range: FreeType refuses huge ones,
// and a rich-text size tag can ask for anything.
constexpr int kMaxPixelSize = 1024;
// Size used for glyph coverage queries; coverage does not depend on size.
constexpr int kProbeSize = 32;

// Indexed by the value of FontFace, so the order here must follow the enum.
constexpr std::array<const char*, 5> kFiles = {"Comfortaa-Regular.ttf", "Comfortaa-Bold.ttf", "NotoSans-Regular.ttf",
                                               "NotoSans-Bold.ttf", "fontawesome-webfont.ttf"};

using FontKey = std::tuple<int, int, int>;  // face, pixel size, outline

struct OpenFont {
    TTF_Font* font = nullptr;
    uint64_t lastUse = 0;
};

struct FontState {
    bool ttfReady = false;
    std::string folder;
    std::map<FontKey, OpenFont> open;
    // Faces whose file cannot be opened at all, and single sizes of the
    // others that failed: one bad size must not blank a face for the run.
    std::array<bool, kFiles.size()> failed{};
    // Keys are those Open was asked for, so a failure at one outline leaves the same size usable
    // at another.
    std::set<FontKey> failedSizes;
    uint64_t useCounter = 0;
    std::unique_ptr<IconCatalog> icons;

    ~FontState() { CloseAll(); }

    // Fonts are closed before TTF_Quit, since they belong to the library. Clearing ttfReady lets
    // the next Open start the library again.
    void CloseAll() {
        for (auto& [key, entry] : open) TTF_CloseFont(entry.font);
        open.clear();
        if (ttfReady) TTF_Quit();
        ttfReady = false;
    }
};

FontState& State() {
    static FontState state;
    return state;
}

bool EnsureTtf(FontState& s) {
    if (s.ttfReady) return true;
    if (TTF_Init() != 0) {
        Log::Error(std::string("Fonts: TTF_Init failed: ") + TTF_GetError());
        return false;
    }
    s.ttfReady = true;
    return true;
}

// Closes the font with the smallest lastUse by scanning the whole map. The map must not be empty,
// or the first entry read would be end(); Get calls this only when the cache is full.
void EvictOldest(FontState& s) {
    auto oldest = s.open.begin();
    for (auto it = s.open.begin(); it != s.open.end(); ++it)
        if (it->second.lastUse < oldest->second.lastUse) oldest = it;
    TTF_CloseFont(oldest->second.font);
    s.open.erase(oldest);
}

TTF_Font* Open(FontState& s, FontFace face, int pixelSize, int outline) {
    const auto index = static_cast<size_t>(face);
    const FontKey key{static_cast<int>(face), pixelSize, outline};
    // A remembered failure returns null before the disk is touched, so text drawn every frame does
    // not retry the file or repeat the log line.
    if (s.failed[index] || s.failedSizes.contains(key) || !EnsureTtf(s)) return nullptr;
    const std::string path = Fonts::Folder() + "/" + kFiles[index];
    // Point size at 72 dpi is the pixel size.
    TTF_Font* font = TTF_OpenFont(path.c_str(), pixelSize);
    if (!font) {
        std::error_code ec;
        // A file that exists rules out only this key; a missing one rules out the face at every
        // size.
        if (std::filesystem::is_regular_file(path, ec)) {
            s.failedSizes.insert(key);
            Log::Error("Fonts: cannot open " + path + " at " + std::to_string(pixelSize) + " px: " + TTF_GetError());
        } else {
            s.failed[index] = true;
            Log::Error("Fonts: cannot open " + path + ": " + TTF_GetError());
        }
        return nullptr;
    }
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT_SUBPIXEL);
    if (outline > 0) TTF_SetFontOutline(font, outline);
    return font;
}

}  // namespace

TTF_Font* Fonts::Get(FontFace face, int pixelSize, int outline) {
    FontState& s = State();
    // Clamped before the key is built, so requests for 2000 and 1024 pixels share one entry, and 0
    // becomes 1.
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    const FontKey key{static_cast<int>(face), pixelSize, outline};
    auto it = s.open.find(key);
    if (it != s.open.end()) {
        it->second.lastUse = ++s.useCounter;
        return it->second.font;
    }
    TTF_Font* font = Open(s, face, pixelSize, outline);
    // Nulls are never stored, which is why CloseAll and EvictOldest can close entries without
    // checking them.
    if (!font) return nullptr;
    // Evicting before the insert means the new font cannot be the one closed.
    if (s.open.size() >= kMaxOpenFonts) EvictOldest(s);
    s.open[key] = {font, ++s.useCounter};
    return font;
}

bool Fonts::HasGlyph(FontFace face, char32_t c) {
    // The probe font takes a cache slot like any other, and its use counts towards eviction order.
    TTF_Font* font = Get(face, kProbeSize);
    return font && TTF_GlyphIsProvided32(font, static_cast<Uint32>(c)) != 0;
}

FontFace Fonts::FaceFor(char32_t c, bool bold) {
    const FontFace game = bold ? FontFace::Bold : FontFace::Regular;
    // Plain ASCII is always in the game font; skip the lookups.
    if (c < 0x80 || HasGlyph(game, c)) return game;
    const FontFace fallback = bold ? FontFace::FallbackBold : FontFace::FallbackRegular;
    return HasGlyph(fallback, c) ? fallback : game;
}

Fonts::Metrics Fonts::LineMetrics(FontFace face, int pixelSize) {
    TTF_Font* font = Get(face, pixelSize);
    if (!font) return {};
    return {static_cast<float>(TTF_FontAscent(font)), static_cast<float>(TTF_FontDescent(font)),
            static_cast<float>(TTF_FontLineSkip(font))};
}

int Fonts::Width(FontFace face, int pixelSize, const std::string& utf8) {
    if (utf8.empty()) return 0;
    TTF_Font* font = Get(face, pixelSize);
    int w = 0;
    int h = 0;
    if (!font || TTF_SizeUTF8(font, utf8.c_str(), &w, &h) != 0) return 0;
    return w;
}

SDL_Surface* Fonts::RenderWhite(FontFace face, int pixelSize, int outline, const std::string& utf8) {
    if (utf8.empty()) return nullptr;
    TTF_Font* font = Get(face, pixelSize, outline);
    return font ? TTF_RenderUTF8_Blended(font, utf8.c_str(), SDL_Color{255, 255, 255, 255}) : nullptr;
}

const IconCatalog& Fonts::Icons() {
    FontState& s = State();
    // The catalog is created before the file is read, so a failed read leaves it as it is and is
    // not tried again until SetFolder resets it.
    if (!s.icons) {
        s.icons = std::make_unique<IconCatalog>();
        const std::string path = Folder() + "/font-awesome.css";
        const std::optional<std::string> css = Storage::ReadFile(path);
        if (!css || s.icons->ParseCss(*css) == 0) Log::Warning("Fonts: no icon names read from " + path);
    }
    return *s.icons;
}

std::string Fonts::Folder() {
    const FontState& s = State();
    return s.folder.empty() ? Storage::AssetsDir() + "/fonts" : s.folder;
}

void Fonts::SetFolder(const std::string& folder) {
    // Cache keys do not include the folder: without closing everything first, Get would go on
    // returning fonts from the old one. The failures and icon names below are dropped for the same
    // reason.
    Shutdown();
    FontState& s = State();
    s.folder = folder;
    s.failed = {};
    s.failedSizes.clear();
    s.icons.reset();
}

// Folder, failures and icon names survive; a later Get reopens what it needs.
void Fonts::Shutdown() { State().CloseAll(); }

}  // namespace engine
