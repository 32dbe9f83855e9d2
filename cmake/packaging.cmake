# The Debian package: `cpack -G DEB` in a build directory makes luminado_<version>_<arch>.deb.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME luminado)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Luminado developers")
set(CPACK_PACKAGE_CONTACT "The Luminado developers <maintainers@luminado.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "timed drill on direct and inverse proportion (比例と反比例)")
set(CPACK_PACKAGE_DESCRIPTION
    "A one-window drill for school mathematics on direct proportion (y = ax)
and inverse proportion (y = a/x). A teacher projects the window and the
class answers aloud; each question is revealed in timed steps with a short
cue sound. The interface is Japanese.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# A package made from a debug build still ships a lean binary.
set(CPACK_STRIP_FILES ON)
# Without this the package's folders take the build user's umask.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${CPACK_PACKAGE_CONTACT})
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# dpkg-shlibdeps finds the libraries the binary links (Qt 6); listed here is what the program
# reads or loads at run time without linking: the board's face, Qt's own Japanese strings,
# libpulse0, the sound client library the cue's worker loads, and libcups2, the print server's
# client library that the print queue loads.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "fonts-ipafont-gothic, qt6-translations-l10n, libpulse0, libcups2")
# Native on a Wayland desktop; without it Qt falls back to XWayland.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")

include(CPack)
