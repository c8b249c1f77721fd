/*
 * Looks up the SDL_image functions in the shared library once, at the first load or save, and
 * sends both operations through the stored pointers. When the look-up fails, its message is kept
 * and handed to each later caller instead of trying again.
 */
#include "engine/render/ImageFiles.h"

#include <SDL2/SDL.h>

#include <mutex>

#include "engine/platform/SharedLibrary.h"

namespace engine {
namespace {

constexpr const char* kLibrary = "libSDL2_image-2.0.so.0";

struct Library {
    SDL_Surface* (*load)(const char*) = nullptr;
    int (*savePng)(SDL_Surface*, const char*) = nullptr;
    std::string problem;
};

const Library& Get() {
    static Library library;
    static std::once_flag once;
    // Threads that arrive during the first call wait here until it ends, so afterwards the struct
    // is only read and needs no lock.
    std::call_once(once, [] {
        SharedLibrary lib;
        if (!lib.Open(kLibrary, library.problem)) return;
        if (!lib.Find(library.load, "IMG_Load") || !lib.Find(library.savePng, "IMG_SavePNG"))
            library.problem.append(kLibrary).append(" lacks IMG_Load or IMG_SavePNG");
    });
    return library;
}

}  // namespace

SDL_Surface* ImageFiles::Load(const std::string& path, std::string* error) {
    const Library& lib = Get();
    if (!lib.load) {
        if (error) *error = lib.problem;
        return nullptr;
    }
    SDL_Surface* surface = lib.load(path.c_str());
    if (!surface && error) *error = SDL_GetError();
    return surface;
}

bool ImageFiles::SavePng(SDL_Surface* surface, const std::string& path, std::string* error) {
    const Library& lib = Get();
    if (!lib.savePng) {
        if (error) *error = lib.problem;
        return false;
    }
    // IMG_SavePNG returns 0 on success.
    if (lib.savePng(surface, path.c_str()) == 0) return true;
    if (error) *error = SDL_GetError();
    return false;
}

}  // namespace engine
