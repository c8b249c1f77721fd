# Libraries of the browser build, compiled for wasm from Debian's sources by
# scripts/web and found through CMAKE_PREFIX_PATH / CMAKE_FIND_ROOT_PATH.
# Each gets the target name the native build uses, so the engine's and the
# game's CMake files stay the same.

# No threads: background jobs run on the page's thread, so the page needs no
# shared memory and no cross-origin isolation (see the README's Decisions).
# This libc++ lacks the floating from_chars/to_chars; the engine supplies them.
add_compile_options("$<$<COMPILE_LANGUAGE:CXX>:SHELL:-include ${CMAKE_SOURCE_DIR}/engine/platform/web/Charconv.h>")
# The experimental coroutine header this clang ships is what the engine uses here.
add_compile_options(-Wno-deprecated-experimental-coroutine)

# The engine links Threads::Threads on every platform; here it adds nothing.
add_library(Threads::Threads INTERFACE IMPORTED)
find_package(SDL2 CONFIG REQUIRED)
find_package(SDL2_ttf CONFIG REQUIRED)
find_package(box2d CONFIG REQUIRED)
find_package(nlohmann_json 3 CONFIG REQUIRED)

add_library(PkgConfig::SDL2 INTERFACE IMPORTED)
target_link_libraries(PkgConfig::SDL2 INTERFACE SDL2_ttf::SDL2_ttf-static SDL2::SDL2-static)
# The engine includes <SDL2/SDL_ttf.h>, as the desktop's headers are laid out.
get_target_property(ZORVIC_TTF_INCLUDES SDL2_ttf::SDL2_ttf-static INTERFACE_INCLUDE_DIRECTORIES)
foreach(dir ${ZORVIC_TTF_INCLUDES})
  get_filename_component(parent ${dir} DIRECTORY)
  target_include_directories(PkgConfig::SDL2 INTERFACE ${parent})
endforeach()

# OpenSSL's SHA-256 alone (the game signs with nothing else).
find_library(ZORVIC_SHA256_LIBRARY zorvic_sha256 REQUIRED)
find_path(ZORVIC_SHA256_INCLUDE openssl/sha.h REQUIRED)
add_library(OpenSSL::Crypto STATIC IMPORTED)
set_target_properties(OpenSSL::Crypto PROPERTIES IMPORTED_LOCATION ${ZORVIC_SHA256_LIBRARY}
                      INTERFACE_INCLUDE_DIRECTORIES ${ZORVIC_SHA256_INCLUDE})
