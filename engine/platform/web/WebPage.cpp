#include "engine/platform/web/WebPage.h"

#include <SDL2/SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <malloc.h>

#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <string_view>

namespace engine::web {
namespace {

std::function<bool()>& Step() {
    static std::function<bool()> step;
    return step;
}

std::function<std::string()>& StateSource() {
    static std::function<std::string()> source;
    return source;
}

void OneFrame() {
    if (!Step()()) emscripten_cancel_main_loop();
}

}  // namespace

void WebPage::RunFrames(std::function<bool()> step) {
    Step() = std::move(step);
    // 0: on requestAnimationFrame; true: main's stack stays as it is.
    emscripten_set_main_loop(OneFrame, 0, true);
    std::abort();
}

Vec2 WebPage::ViewportSize() {
    double w = 0;
    double h = 0;
    w = EM_ASM_DOUBLE({ return window.innerWidth; });
    h = EM_ASM_DOUBLE({ return window.innerHeight; });
    return {static_cast<float>(w), static_cast<float>(h)};
}

Rect WebPage::SafeArea(Vec2 canvasPixels) {
    // The page keeps an element padded by the insets; its padding is read here.
    const double top = EM_ASM_DOUBLE({ return Module.zorvicInset ? Module.zorvicInset('top') : 0; });
    const double right = EM_ASM_DOUBLE({ return Module.zorvicInset ? Module.zorvicInset('right') : 0; });
    const double bottom = EM_ASM_DOUBLE({ return Module.zorvicInset ? Module.zorvicInset('bottom') : 0; });
    const double left = EM_ASM_DOUBLE({ return Module.zorvicInset ? Module.zorvicInset('left') : 0; });
    const Vec2 viewport = ViewportSize();
    const float sx = viewport.x > 0 ? canvasPixels.x / viewport.x : 1;
    const float sy = viewport.y > 0 ? canvasPixels.y / viewport.y : 1;
    const float x = static_cast<float>(left) * sx;
    const float y = static_cast<float>(bottom) * sy;
    return {x, y, canvasPixels.x - x - static_cast<float>(right) * sx,
            canvasPixels.y - y - static_cast<float>(top) * sy};
}

void WebPage::SetStateSource(std::function<std::string()> source) { StateSource() = std::move(source); }

void WebPage::BeginTextEntry() {
    EM_ASM({
        if (Module.zorvicTextBegin) Module.zorvicTextBegin();
    });
}

void WebPage::EndTextEntry() {
    EM_ASM({
        if (Module.zorvicTextEnd) Module.zorvicTextEnd();
    });
}

void WebPage::Started() {
    EM_ASM({
        if (Module.zorvicStarted) Module.zorvicStarted();
    });
}

void WebPage::StartFailed(const std::string& why) {
    EM_ASM(
        {
            if (Module.zorvicFailed) Module.zorvicFailed(UTF8ToString($0));
        },
        why.c_str());
}

}  // namespace engine::web

// The page's window.zorvic.state() reads this; the text lives until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* zorvic_state() {
    static std::string text;
    text = engine::web::StateSource() ? engine::web::StateSource()() : "{}";
    return text.c_str();
}

// What the page's text field received, as the keyboard's own events.
extern "C" EMSCRIPTEN_KEEPALIVE void zorvic_text(const char* utf8) {
    std::string_view rest(utf8);
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    while (!rest.empty()) {
        // One event holds up to 31 bytes; cut between code points.
        size_t n = std::min(rest.size(), sizeof e.text.text - 1);
        while (n < rest.size() && n > 0 && (static_cast<unsigned char>(rest[n]) & 0xC0) == 0x80) --n;
        std::memset(e.text.text, 0, sizeof e.text.text);
        std::memcpy(e.text.text, rest.data(), n);
        SDL_PushEvent(&e);
        rest.remove_prefix(n);
    }
}

// Bytes the allocator has handed out and not had back, for scripts/web-bench's
// leak figure (the wasm memory itself never shrinks, so its size hides small leaks).
extern "C" EMSCRIPTEN_KEEPALIVE double zorvic_heap_in_use() { return static_cast<double>(mallinfo().uordblks); }

extern "C" EMSCRIPTEN_KEEPALIVE void zorvic_key(int key) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = key == 13 ? SDLK_RETURN : SDLK_BACKSPACE;
    e.key.keysym.scancode = key == 13 ? SDL_SCANCODE_RETURN : SDL_SCANCODE_BACKSPACE;
    SDL_PushEvent(&e);
}
