#pragma once
#include <string>

struct SDL_Surface;

namespace engine {

// PNG and other picture files, through SDL_image. The library is loaded on
// first use: most runs read no picture file and write no screenshot, and a
// launch should not pay for mapping it and its codecs.
class ImageFiles {
public:
    // The decoded file, or null with `error` set.
    static SDL_Surface* Load(const std::string& path, std::string* error);
    static bool SavePng(SDL_Surface* surface, const std::string& path, std::string* error);
};

}  // namespace engine
