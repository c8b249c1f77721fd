#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"

struct SDL_Surface;

namespace engine {

// Pictures by name: PNG files of the assets folder ("avatars/cat" finds
// <assets>/avatars/cat.png), or pictures made by code and registered here.
// Loaded on first use and kept; images draw them through the renderer.
class Pictures {
public:
    // Adds or replaces a picture: RGBA bytes, top row first.
    static void Register(const std::string& name, int width, int height, const std::vector<uint8_t>& rgba);
    static bool Exists(const std::string& name);
    // Pixel size; zero when there is no such picture.
    static Vec2 Size(const std::string& name);
    // The pixels, and a number that changes whenever the picture is
    // replaced (so textures made from it can be refreshed). Null when missing.
    static SDL_Surface* Surface(const std::string& name, uint64_t* version = nullptr);
};

}  // namespace engine
