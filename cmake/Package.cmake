# The Debian package of an install (scripts/package runs it): what `cmake --install` lays out under
# /usr, with the library packages it runs on found by dpkg-shlibdeps from the binary itself.
set(TARNWAY_MAINTAINER "The Tarnway developers <packaging@tarnway.invalid>" CACHE STRING
  "Name and address of the Debian package's maintainer")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tarnway)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
# The configured prefix (scripts/package gives /usr): the menu entry names the binary under it.
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_PACKAGE_CONTACT ${TARNWAY_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "endless traffic racing game")
set(CPACK_PACKAGE_DESCRIPTION "A 3D racing game on an endless road through five landscapes, with
traffic, three modes, day and night, and eight cars with paints and upgrades
bought in a garage. Played with the keyboard, the mouse, a gamepad or touch.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${TARNWAY_HOMEPAGE})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded at run time, so no linked library names them: the font, the GL drivers, xdg-open.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, libgl1, libegl1")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri, xdg-utils")
set(CPACK_STRIP_FILES ON)
# Packages want 0755 folders whatever the umask of the machine that builds them.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
# CPack installs what the game target built; it need not build every other target first.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
include(CPack)
