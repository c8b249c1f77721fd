// The floor the game's launch is measured against: the least an SDL2 +
// SDL_ttf program does before it could show a first frame (start SDL, open
// a font, fill a frame of the game's size), then exit.
//   startup_floor FONT.ttf
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: startup_floor FONT.ttf\n");
        return 2;
    }
    if (SDL_Init(SDL_INIT_EVENTS) != 0 || TTF_Init() != 0) return 1;
    TTF_Font* font = TTF_OpenFont(argv[1], 48);
    SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormat(0, 1080, 1920, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!font || !frame) return 1;
    SDL_FillRect(frame, nullptr, SDL_MapRGB(frame->format, 20, 26, 51));
    SDL_FreeSurface(frame);
    TTF_CloseFont(font);
    TTF_Quit();
    SDL_Quit();
    return 0;
}
