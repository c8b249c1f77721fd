/*
 * Keeps SDL surfaces by name in one store for the whole process, filled by Register or by reading
 * a file at the first lookup. Exists, Size and Surface all go through Find, which also remembers
 * names that failed, so the disk is searched once for each. The store owns its surfaces: a pointer
 * from Surface ends its life when Register replaces that name.
 */
#include "engine/render/Pictures.h"

#include <SDL2/SDL.h>

#include <cstring>
#include <filesystem>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/Log.h"
#include "engine/platform/Storage.h"
#include "engine/render/ImageFiles.h"

namespace engine {
namespace {

struct Picture {
    SDL_Surface* surface = nullptr;
    uint64_t version = 0;
};

struct PictureState {
    std::unordered_map<std::string, Picture> pictures;
    std::unordered_set<std::string> missing;
    // Starts at 1 because Surface reports version 0 for a missing picture.
    uint64_t nextVersion = 1;

    ~PictureState() {
        for (auto& [name, picture] : pictures) SDL_FreeSurface(picture.surface);
    }
};

PictureState& State() {
    static PictureState state;
    return state;
}

// Names come from content; they must stay inside the assets folder.
bool IsSafeName(const std::string& name) {
    const std::filesystem::path path(name);
    if (name.empty() || path.is_absolute()) return false;
    // Compares whole path parts: "a/../b" is refused, while "a..b" is an ordinary name.
    for (const auto& part : path)
        if (part == "..") return false;
    return true;
}

SDL_Surface* LoadFromAssets(const std::string& name) {
    if (!IsSafeName(name)) return nullptr;
    const std::string base = Storage::AssetsDir() + "/" + name;
    // "avatars/cat" is tried as cat.png first, then as written, so a name may also carry its own
    // extension. The first file that exists decides; if it cannot be decoded, the second is not
    // tried.
    for (const std::string& path : {base + ".png", base}) {
        if (!Storage::Exists(path)) continue;
        std::string error;
        SDL_Surface* loaded = ImageFiles::Load(path, &error);
        if (!loaded) {
            Log::Warning("Pictures: cannot read " + path + ": " + error);
            return nullptr;
        }
        // Brings files of different pixel formats to the R, G, B, A byte order that Register uses
        // too.
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        return rgba;
    }
    return nullptr;
}

Picture* Find(const std::string& name) {
    PictureState& s = State();
    auto it = s.pictures.find(name);
    if (it != s.pictures.end()) return &it->second;
    if (s.missing.count(name)) return nullptr;
    SDL_Surface* surface = LoadFromAssets(name);
    if (!surface) {
        s.missing.insert(name);
        Log::Warning("Pictures: no picture named \"" + name + "\"");
        return nullptr;
    }
    return &(s.pictures[name] = {surface, s.nextVersion++});
}

}  // namespace

void Pictures::Register(const std::string& name, int width, int height, const std::vector<uint8_t>& rgba) {
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * height * 4) {
        Log::Warning("Pictures: bad pixels for \"" + name + "\"");
        return;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return;
    // Copies row by row because the surface's pitch may be larger than width * 4.
    for (int y = 0; y < height; ++y)
        std::memcpy(static_cast<uint8_t*>(surface->pixels) + static_cast<ptrdiff_t>(y) * surface->pitch,
                    rgba.data() + static_cast<size_t>(y) * width * 4, static_cast<size_t>(width) * 4);
    PictureState& s = State();
    Picture& picture = s.pictures[name];
    // For a new name the surface is null, which SDL_FreeSurface ignores.
    SDL_FreeSurface(picture.surface);
    picture = {surface, s.nextVersion++};
    s.missing.erase(name);
}

bool Pictures::Exists(const std::string& name) { return Find(name) != nullptr; }

Vec2 Pictures::Size(const std::string& name) {
    const Picture* p = Find(name);
    if (!p) return {0, 0};
    return {static_cast<float>(p->surface->w), static_cast<float>(p->surface->h)};
}

SDL_Surface* Pictures::Surface(const std::string& name, uint64_t* version) {
    const Picture* p = Find(name);
    if (version) *version = p ? p->version : 0;
    return p ? p->surface : nullptr;
}

}  // namespace engine
