# How the game finds its files, says its version, and installs as a desktop game. Included from the
# root CMakeLists.txt once every target exists.
include(GNUInstallDirs)

# ---- Version: CMake's project version and the git commit, in one generated source -------------
set(TARNWAY_BUILD_INFO ${CMAKE_BINARY_DIR}/generated/BuildInfo.cpp)
add_custom_target(tarnway_build_info
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -DOUTPUT=${TARNWAY_BUILD_INFO}
          -DVERSION=${PROJECT_VERSION} -P ${CMAKE_SOURCE_DIR}/cmake/BuildInfo.cmake
  BYPRODUCTS ${TARNWAY_BUILD_INFO}
  COMMENT "" VERBATIM)
target_sources(tarnway_engine PRIVATE ${TARNWAY_BUILD_INFO})
add_dependencies(tarnway_engine tarnway_build_info)
# The web build has no desktop files to install: it packs its data into the page (cmake/Web.cmake).
if(EMSCRIPTEN)
  return()
endif()

# ---- Data next to every program the build makes -----------------------------------------------
# The game, its tests and benchmarks find data/ at run time next to their executable, as an installed
# game finds ../share/tarnway. A link rather than a copy, so an edited tuning file applies at once.
foreach(dir "" tests bench fuzz tools/ads-server)
  if(IS_DIRECTORY ${CMAKE_BINARY_DIR}/${dir} OR dir STREQUAL "")
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/data ${CMAKE_BINARY_DIR}/${dir}/data SYMBOLIC)
  endif()
endforeach()

# ---- The icon, drawn by the game's own code at each size the desktop asks for -------------------
pkg_check_modules(ICON_DEPS REQUIRED IMPORTED_TARGET stb)
add_executable(tarnway-icon tools/icon/main.cpp src/content/icon/GameIcon.cpp)
target_include_directories(tarnway-icon PRIVATE src)
target_compile_options(tarnway-icon PRIVATE ${TARNWAY_WARNINGS})
target_link_libraries(tarnway-icon PRIVATE PkgConfig::ICON_DEPS)
set(TARNWAY_ICON_SIZES 16 22 24 32 48 64 128 256 512)
set(icon_files "")
foreach(size ${TARNWAY_ICON_SIZES})
  set(png ${CMAKE_BINARY_DIR}/icons/hicolor/${size}x${size}/apps/tarnway.png)
  list(APPEND icon_files ${png})
endforeach()
add_custom_command(OUTPUT ${icon_files}
  COMMAND tarnway-icon ${CMAKE_BINARY_DIR}/icons/hicolor ${TARNWAY_ICON_SIZES}
  DEPENDS tarnway-icon VERBATIM)

# ---- Compressed pages for the install: the manual and the changelog ----------------------------
set(man_gz ${CMAKE_BINARY_DIR}/packaging/tarnway.6.gz)
set(changelog_gz ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
add_custom_command(OUTPUT ${man_gz} ${changelog_gz}
  COMMAND sh -c "gzip -9n < \"$1\" > \"$2\" && gzip -9n < \"$3\" > \"$4\""
          sh ${CMAKE_SOURCE_DIR}/packaging/tarnway.6 ${man_gz} ${CMAKE_SOURCE_DIR}/packaging/changelog ${changelog_gz}
  DEPENDS packaging/tarnway.6 packaging/changelog VERBATIM)
add_custom_target(tarnway_install_files ALL DEPENDS ${icon_files} ${man_gz} ${changelog_gz})
# Building only the game is enough to install it.
add_dependencies(tarnway tarnway_install_files)

# ---- Software-centre metadata: this version, and where its screenshots are published -----------
set(TARNWAY_HOMEPAGE "https://tarnway.example" CACHE STRING
  "The game's public web address; the metadata's screenshots are SCREENSHOTS/{race,night,garage}.png under it")
string(TIMESTAMP TARNWAY_RELEASE_DATE "%Y-%m-%d" UTC)
set(metainfo ${CMAKE_BINARY_DIR}/packaging/com.tarnway.game.metainfo.xml)
configure_file(packaging/com.tarnway.game.metainfo.xml.in ${metainfo} @ONLY)
# The menu starts the installed binary by its full path: a prefix such as ~/.local need not be on PATH.
set(desktop_entry ${CMAKE_BINARY_DIR}/packaging/tarnway.desktop)
configure_file(packaging/tarnway.desktop.in ${desktop_entry} @ONLY)

# ---- The install layout of a Linux desktop game -----------------------------------------------
install(TARGETS tarnway RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY data/ DESTINATION ${CMAKE_INSTALL_DATADIR}/tarnway)
install(FILES ${desktop_entry} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${metainfo} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${CMAKE_BINARY_DIR}/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(FILES ${man_gz} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES packaging/copyright ${changelog_gz} DESTINATION ${CMAKE_INSTALL_DOCDIR})

# ---- The install test: a copy of the sources built, installed and run on its own -----------------
if(TARNWAY_TESTS)
  add_test(NAME InstallTest.InstalledGameRunsOnItsOwn COMMAND ${CMAKE_SOURCE_DIR}/scripts/install-test)
  # It builds the game itself: count it as two of ctest's parallel slots.
  set_tests_properties(InstallTest.InstalledGameRunsOnItsOwn PROPERTIES PROCESSORS 2 TIMEOUT 1800)
endif()

include(${CMAKE_CURRENT_LIST_DIR}/Package.cmake)
