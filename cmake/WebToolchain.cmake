# The web build's toolchain: Debian's emscripten (clang 14, libc++ 13), as scripts/web uses it.
#   cmake -S . -B build/web -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/WebToolchain.cmake \
#         -DTARNWAY_WEB_SDL2=... -DTARNWAY_WEB_BULLET=...
set(EMSCRIPTEN_ROOT_PATH /usr/share/emscripten CACHE PATH "Emscripten's install folder")
include(${EMSCRIPTEN_ROOT_PATH}/cmake/Modules/Platform/Emscripten.cmake)
