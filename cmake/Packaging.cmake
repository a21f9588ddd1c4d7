# Debian package of the calculator, built with "cpack -G DEB" from the build directory.
# Included at the end of the top-level CMakeLists.txt, after every install() rule.
#
# The package's dependencies are worked out by dpkg-shlibdeps (package dpkg-dev) from the
# installed binaries, not written here.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME brelvik-calc)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Brelvik Calculator maintainers")
set(CPACK_PACKAGE_CONTACT "Brelvik Calculator maintainers <maintainers@users.noreply.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "frame and Loxone string calculator for the Veltram Brelvik transmitter")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Brelvik Code Calculator composes the byte frame of one command for the\n"
    "Veltram Brelvik RS485 radio transmitter for blinds and lights, from the\n"
    "command's parameters and the host and slave addresses, and shows the frame\n"
    "and the escaped Loxone string, ready to paste into a Loxone Miniserver.\n"
    "\n"
    "The package holds the desktop calculator, brelvik-calc, and the command-line\n"
    "tool, brelvik-frame, for scripting and batch use. brelvik-frame bridge puts the\n"
    "bus on an MQTT broker, for Home Assistant and Node-RED, as a service\n"
    "(brelvik-bridge.service, installed disabled).")

# The package's copyright file: the project's licence (LICENSE) in Debian's machine-readable
# form, in every line one blank in front and a lone "." for an empty line.
file(READ ${PROJECT_SOURCE_DIR}/LICENSE BRELVIK_LICENSE_TEXT)
string(REGEX MATCH "Copyright \\(c\\) ([^\n]+)" BRELVIK_COPYRIGHT_LINE "${BRELVIK_LICENSE_TEXT}")
set(BRELVIK_COPYRIGHT ${CMAKE_MATCH_1})
string(REGEX REPLACE "\n$" "" BRELVIK_LICENSE_TEXT "${BRELVIK_LICENSE_TEXT}")
string(REGEX REPLACE "\n\n" "\n.\n" BRELVIK_LICENSE_TEXT "${BRELVIK_LICENSE_TEXT}")
string(REPLACE "\n" "\n " BRELVIK_LICENSE_TEXT "${BRELVIK_LICENSE_TEXT}")
file(WRITE ${CMAKE_BINARY_DIR}/copyright
  "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
  "Upstream-Name: brelvik-calc\n"
  "\n"
  "Files: *\n"
  "Copyright: ${BRELVIK_COPYRIGHT}\n"
  "License: Expat\n"
  " ${BRELVIK_LICENSE_TEXT}\n")
install(FILES ${CMAKE_BINARY_DIR}/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/brelvik-calc)

set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_PACKAGE_NAME ${CPACK_PACKAGE_NAME})
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${CPACK_PACKAGE_CONTACT})
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's own German texts, those of its dialogs' buttons, for the windows in German.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-translations-l10n)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The service of the bridge: its settings a conffile, which an upgrade keeps as the
# administrator changed it; systemd told of its unit, which stays disabled until enabled.
if(BRELVIK_HAVE_BRIDGE)
  set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
      ${PROJECT_SOURCE_DIR}/cmake/debian/conffiles ${PROJECT_SOURCE_DIR}/cmake/debian/postinst
      ${PROJECT_SOURCE_DIR}/cmake/debian/prerm ${PROJECT_SOURCE_DIR}/cmake/debian/postrm)
  set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
endif()

include(CPack)
