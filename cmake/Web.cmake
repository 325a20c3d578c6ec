# The web platform: the game compiled by emscripten to WebAssembly, drawing through WebGL 2.
# Included from the root CMakeLists.txt when the toolchain is emscripten's (cmake/WebToolchain.cmake).
# SDL2 and Bullet come from Debian's source packages, built by scripts/web into a cache of their own;
# OpenAL and the browser glue are emscripten's. Nothing is fetched: emscripten's ports stay off.
set(TARNWAY_WEB_SDL2 "" CACHE PATH "SDL2 built with emscripten (its install prefix)")
set(TARNWAY_WEB_BULLET "" CACHE PATH "Bullet built with emscripten (its install prefix)")
foreach(prefix TARNWAY_WEB_SDL2 TARNWAY_WEB_BULLET)
  if(NOT EXISTS "${${prefix}}/include")
    message(FATAL_ERROR "${prefix} (${${prefix}}) holds no build; scripts/web makes one")
  endif()
endforeach()

set(TARNWAY_TESTS OFF CACHE BOOL "" FORCE)
set(TARNWAY_BENCH OFF CACHE BOOL "" FORCE)

# Header-only libraries are the host's Debian packages, seen through a folder of links so that no
# other host header (glibc's) can leak into the wasm build.
set(host_headers ${CMAKE_BINARY_DIR}/host-include)
file(MAKE_DIRECTORY ${host_headers})
foreach(dir nlohmann glm)
  file(CREATE_LINK /usr/include/${dir} ${host_headers}/${dir} SYMBOLIC)
endforeach()

# The desktop's implementations of what the browser does differently; src/platform/web/ holds the others.
set(TARNWAY_OTHER_PLATFORM_SOURCES
    "/src/engine/net/(WebRequests|SystemBrowser)\\.cpp$|/src/engine/render/DriverLibraries\\.cpp$|/src/engine/app/MainLoop\\.cpp$|/src/platform/DesktopNotifier\\.cpp$")

# Exceptions stay on: the parsers throw and catch at their edge, as on the desktop.
set(web_flags -fexceptions -sUSE_SDL=0 -sUSE_PTHREADS=0)
add_compile_options(${web_flags})
add_compile_definitions(TARNWAY_GLES_ONLY=1 TARNWAY_HAS_THREADS=0)
# libc++ 13 keeps coroutines under experimental; clang 14 still accepts them there.
add_compile_options(-Wno-deprecated-experimental-coroutine)

add_library(tarnway_deps INTERFACE)
target_include_directories(tarnway_deps SYSTEM INTERFACE
  ${CMAKE_SOURCE_DIR}/src/platform/web/include
  ${TARNWAY_WEB_SDL2}/include ${TARNWAY_WEB_SDL2}/include/SDL2
  ${TARNWAY_WEB_BULLET}/include/bullet
  ${host_headers})
target_link_libraries(tarnway_deps INTERFACE
  ${TARNWAY_WEB_SDL2}/lib/libSDL2.a
  ${TARNWAY_WEB_BULLET}/lib/libBulletDynamics.a ${TARNWAY_WEB_BULLET}/lib/libBulletCollision.a
  ${TARNWAY_WEB_BULLET}/lib/libLinearMath.a
  -lopenal -lidbfs.js ${web_flags})

# The page: tarnway.js and tarnway.wasm next to our index.html, the data and fonts packed into
# tarnway.data, at the paths the desktop game reads them from.
function(tarnway_web_page target)
  set(web ${CMAKE_SOURCE_DIR}/src/platform/web)
  set(fonts /usr/share/fonts/truetype/dejavu)
  set_target_properties(${target} PROPERTIES SUFFIX ".js")
  target_link_options(${target} PRIVATE
    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728 -sTOTAL_STACK=4194304
    -sEXIT_RUNTIME=0 -sENVIRONMENT=web
    "-sEXPORTED_RUNTIME_METHODS=[FS]" "-sEXPORTED_FUNCTIONS=[_main,_malloc,_free]"
    "SHELL:--pre-js ${web}/page/pre.js"
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/data@/data"
    "SHELL:--preload-file ${fonts}/DejaVuSans.ttf@${fonts}/DejaVuSans.ttf"
    "SHELL:--preload-file ${fonts}/DejaVuSans-Bold.ttf@${fonts}/DejaVuSans-Bold.ttf")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${web}/page/pre.js)
  file(GLOB_RECURSE data_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/*)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${data_files})
  configure_file(${web}/page/index.html ${CMAKE_BINARY_DIR}/index.html COPYONLY)
endfunction()
