# What the build for 64-bit Windows needs beyond the Linux build: the preset "windows"
# cross-compiles with cmake/mingw-w64.cmake and the Qt that scripts/build-qt-windows.sh builds.
# Included by the top-level CMakeLists.txt before its folders, when WIN32; the install rules of
# the portable folder come from brelvik_windows_install(), called after the programs' own.
#
# - CLI11 and nlohmann-json: the headers of their Debian packages, without their CMake packages,
#   which would put the build machine's /usr/include, C library and all, on the cross-compiler's
#   include path.
# - GoogleTest: built for Windows from the source Debian's googletest package ships.
# - brelvik_windows_resources(): the icon, manifest and version resource of a program;
#   brelvik_windows_manifest(): the manifest alone, for a test program.
# - brelvik_windows_install(): the programs at the top of the folder, the DLLs they and the Qt
#   plugins import (cmake/InstallWindowsDlls.cmake: file(GET_RUNTIME_DEPENDENCIES) with
#   x86_64-w64-mingw32-objdump), the plugins, Qt's German texts and the licence texts, with
#   Windows line ends; and the zip and the installer of that folder, by CPack.

include_guard(GLOBAL)

# The portable folder: the programs at its top, beside their DLLs.
set(CMAKE_INSTALL_BINDIR .)

# Config files that find_package() reads before any other: the two header-only libraries and
# GoogleTest are defined here, for the target, and found by the folders as on Linux.
function(brelvik_windows_provide_package package)
  string(TOLOWER ${package} name)
  file(WRITE ${CMAKE_FIND_PACKAGE_REDIRECTS_DIR}/${name}-config.cmake
       "# ${package} for Windows comes from cmake/Windows.cmake.\n")
endfunction()

set(BRELVIK_HEADER_ONLY_DIR ${CMAKE_BINARY_DIR}/header-only)
foreach(header IN ITEMS CLI/CLI.hpp nlohmann/json.hpp)
  string(MAKE_C_IDENTIFIER "BRELVIK_HOST_${header}_DIR" variable)
  find_path(${variable} ${header} PATHS /usr/include NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
  if(NOT ${variable})
    message(FATAL_ERROR "${header} not found in /usr/include (packages libcli11-dev and "
                        "nlohmann-json3-dev)")
  endif()
  get_filename_component(folder ${header} DIRECTORY)
  file(COPY ${${variable}}/${folder} DESTINATION ${BRELVIK_HEADER_ONLY_DIR})
endforeach()
add_library(CLI11::CLI11 INTERFACE IMPORTED GLOBAL)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
foreach(target IN ITEMS CLI11::CLI11 nlohmann_json::nlohmann_json)
  set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES
                                             ${BRELVIK_HEADER_ONLY_DIR})
endforeach()
brelvik_windows_provide_package(CLI11)
brelvik_windows_provide_package(nlohmann_json)

if(BRELVIK_BUILD_TESTS)
  set(BRELVIK_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH
      "GoogleTest's source, built for the target (package googletest)")
  if(NOT EXISTS ${BRELVIK_GOOGLETEST_SOURCE}/CMakeLists.txt)
    message(FATAL_ERROR "GoogleTest's source not found in ${BRELVIK_GOOGLETEST_SOURCE} "
                        "(package googletest)")
  endif()
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(${BRELVIK_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest
                   EXCLUDE_FROM_ALL SYSTEM)
  brelvik_windows_provide_package(GTest)
endif()

if(BRELVIK_BUILD_UI)
  # Here rather than in ui/ only: the plugins' targets are needed by the install rules below.
  find_package(Qt6 QUIET COMPONENTS Widgets)
  if(NOT Qt6_FOUND)
    message(FATAL_ERROR "Qt 6 for Windows not found: configure with "
                        "BRELVIK_QT_WINDOWS=$(scripts/build-qt-windows.sh) cmake --preset windows")
  endif()
endif()

# Where the DLLs the programs import come from: Qt's, then the compiler's runtime and
# MinGW-w64's. The portable folder gets its copies from there; the tests that load Qt find them
# there through WINEPATH, in BRELVIK_WINDOWS_DLL_PATH (Windows' own form: Z: is Wine's drive of
# the root folder).
set(BRELVIK_MINGW_LIB_DIR /usr/${BRELVIK_MINGW_TRIPLE}/lib)
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libstdc++-6.dll
                OUTPUT_VARIABLE libstdcxx OUTPUT_STRIP_TRAILING_WHITESPACE)
get_filename_component(BRELVIK_COMPILER_DLL_DIR ${libstdcxx} DIRECTORY)
set(BRELVIK_WINDOWS_DLL_DIRS ${BRELVIK_COMPILER_DLL_DIR} ${BRELVIK_MINGW_LIB_DIR})
if(BRELVIK_BUILD_UI)
  get_target_property(qt_core_dll Qt6::Core IMPORTED_LOCATION_RELEASE)
  get_filename_component(qt_bin_dir ${qt_core_dll} DIRECTORY)
  list(PREPEND BRELVIK_WINDOWS_DLL_DIRS ${qt_bin_dir})
endif()
list(TRANSFORM BRELVIK_WINDOWS_DLL_DIRS PREPEND "Z:" OUTPUT_VARIABLE dll_path)
string(REPLACE "/" "\\" dll_path "${dll_path}")
# The semicolons that part its folders kept as such in a test's ENVIRONMENT.
string(REPLACE ";" "\\;" BRELVIK_WINDOWS_DLL_PATH "${dll_path}")

# Gives the program "target" the application manifest, data/windows/application.manifest: UTF-8
# as the code page of its arguments and of the file names it opens.
function(brelvik_windows_manifest target)
  set(BRELVIK_RC_FILE_NAME ${target}.exe)
  set(BRELVIK_RC_MANIFEST ${PROJECT_SOURCE_DIR}/data/windows/application.manifest)
  set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}-manifest.rc)
  configure_file(${PROJECT_SOURCE_DIR}/data/windows/manifest.rc.in ${rc} @ONLY)
  target_sources(${target} PRIVATE ${rc})
  set_property(SOURCE ${rc} APPEND PROPERTY OBJECT_DEPENDS ${BRELVIK_RC_MANIFEST})
endfunction()

# Gives the program "target" the application icon, the application manifest and a version
# resource that describes it as "description".
function(brelvik_windows_resources target description)
  brelvik_windows_manifest(${target})
  set(BRELVIK_RC_FILE_NAME ${target}.exe)
  set(BRELVIK_RC_DESCRIPTION ${description})
  set(BRELVIK_RC_ICON ${PROJECT_SOURCE_DIR}/data/windows/brelvik-calc.ico)
  set(BRELVIK_RC_VERSION_MAJOR ${PROJECT_VERSION_MAJOR})
  set(BRELVIK_RC_VERSION_MINOR ${PROJECT_VERSION_MINOR})
  set(BRELVIK_RC_VERSION_PATCH 0)
  if(PROJECT_VERSION_PATCH)
    set(BRELVIK_RC_VERSION_PATCH ${PROJECT_VERSION_PATCH})
  endif()
  configure_file(${PROJECT_SOURCE_DIR}/data/windows/version.rc.in
                 ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc @ONLY)
  target_sources(${target} PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc)
  set_property(SOURCE ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc APPEND PROPERTY OBJECT_DEPENDS
               ${BRELVIK_RC_ICON})
endfunction()

# The version of the Debian package "package" that a part of the Windows build comes from, into
# "out"; "fallback" where dpkg does not know it.
function(brelvik_debian_version package fallback out)
  execute_process(COMMAND dpkg-query -W -f=\${Version} ${package} OUTPUT_VARIABLE version
                  ERROR_QUIET)
  if(NOT version)
    set(version ${fallback})
  endif()
  set(${out} ${version} PARENT_SCOPE)
endfunction()

# Writes "source" to "destination" with CR LF line ends, for Notepad and the installer's pages.
function(brelvik_windows_text source destination)
  file(READ ${source} text)
  string(REPLACE "\r\n" "\n" text "${text}")
  string(REPLACE "\n" "\r\n" text "${text}")
  file(WRITE ${destination} "${text}")
endfunction()

# The install rules of the portable folder, after those of the programs, and the packages made of
# it: "cpack --preset windows" writes the zip (CPack's ZIP generator) and the installer (its NSIS
# generator, with data/windows/NSIS.template.in).
function(brelvik_windows_install)
  # The licences: the project's own beside the programs, and those of what ships with them.
  set(licenses ${CMAKE_BINARY_DIR}/licenses)
  set(windows_licenses ${PROJECT_SOURCE_DIR}/data/windows/licenses)
  brelvik_debian_version(qt6-base-dev "${Qt6_VERSION}" BRELVIK_QT_DEBIAN_VERSION)
  brelvik_debian_version(qt6-translations-l10n "${Qt6_VERSION}"
                         BRELVIK_QT_TRANSLATIONS_DEBIAN_VERSION)
  configure_file(${windows_licenses}/Qt-LGPL-3.0.txt.in ${licenses}/Qt-LGPL-3.0.unix.txt @ONLY)
  brelvik_windows_text(${PROJECT_SOURCE_DIR}/LICENSE ${licenses}/LICENSE.txt)
  brelvik_windows_text(${licenses}/Qt-LGPL-3.0.unix.txt ${licenses}/Qt-LGPL-3.0.txt)
  set(third_party ${licenses}/Qt-LGPL-3.0.txt)
  foreach(name IN ITEMS GPL-3.0 Qt-third-party MinGW-runtime)
    brelvik_windows_text(${windows_licenses}/${name}.txt ${licenses}/${name}.txt)
    list(APPEND third_party ${licenses}/${name}.txt)
  endforeach()
  install(FILES ${licenses}/LICENSE.txt DESTINATION .)
  install(FILES ${third_party} DESTINATION licenses)

  if(BRELVIK_BUILD_UI)
    # The platform plugin every window needs, and the style of Windows' own look.
    install(FILES $<TARGET_FILE:Qt6::QWindowsIntegrationPlugin> DESTINATION platforms)
    install(FILES $<TARGET_FILE:Qt6::QWindowsVistaStylePlugin> DESTINATION styles)
    # Qt's own texts in German (its dialogs' buttons), beside the German translation of the
    # windows.
    find_file(BRELVIK_QTBASE_DE_QM qtbase_de.qm PATHS /usr/share/qt6/translations
              NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
    if(NOT BRELVIK_QTBASE_DE_QM)
      message(FATAL_ERROR "qtbase_de.qm not found in /usr/share/qt6/translations "
                          "(package qt6-translations-l10n)")
    endif()
    install(FILES ${BRELVIK_QTBASE_DE_QM} DESTINATION translations)
  endif()

  # The DLLs Windows has itself are those MinGW-w64 has an import library for.
  install(CODE "
    set(BRELVIK_OBJDUMP [[${CMAKE_OBJDUMP}]])
    set(BRELVIK_STRIP [[${CMAKE_STRIP}]])
    set(BRELVIK_DLL_DIRS [[${BRELVIK_WINDOWS_DLL_DIRS}]])
    set(BRELVIK_SYSTEM_IMPORT_LIB_DIR [[${BRELVIK_MINGW_LIB_DIR}]])
    set(BRELVIK_DLL_INDEX_DIR [[${CMAKE_BINARY_DIR}/dll-index]])
  ")
  install(SCRIPT ${PROJECT_SOURCE_DIR}/cmake/InstallWindowsDlls.cmake)

  # The installer shows the licences of the libraries on one page, in one text.
  set(third_party_text ${CMAKE_BINARY_DIR}/third-party-licences.txt)
  string(REPEAT "=" 80 rule)
  file(WRITE ${third_party_text} "")
  foreach(name IN ITEMS Qt-LGPL-3.0 Qt-third-party MinGW-runtime GPL-3.0)
    file(READ ${licenses}/${name}.txt text)
    file(APPEND ${third_party_text} "${text}\r\n${rule}\r\n\r\n")
  endforeach()

  # The name of the zip and its folder; cmake/WindowsCPackOptions.cmake names the installer.
  set(CPACK_GENERATOR ZIP NSIS)
  set(CPACK_PACKAGE_NAME brelvik-calc)
  set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
  set(CPACK_PACKAGE_VENDOR "The Brelvik Calculator maintainers")
  set(CPACK_PACKAGE_FILE_NAME ${CPACK_PACKAGE_NAME}-${PROJECT_VERSION}-win64)
  set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/WindowsCPackOptions.cmake)
  # Installed with "--strip": the programs, and the DLLs copied beside them.
  set(CPACK_STRIP_FILES ON)
  # CPack installs the folder twice, for the zip and for the installer, and strip writes the
  # time into the header of each program and DLL: SOURCE_DATE_EPOCH, which
  # cmake/WindowsCPackOptions.cmake sets for both, makes that one time, the given one or that of
  # the last commit, so that the two hold the same files to the byte.
  set(CPACK_BRELVIK_SOURCE_DATE_EPOCH $ENV{SOURCE_DATE_EPOCH})
  if(NOT CPACK_BRELVIK_SOURCE_DATE_EPOCH)
    execute_process(COMMAND git log -1 --format=%ct WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                    OUTPUT_VARIABLE CPACK_BRELVIK_SOURCE_DATE_EPOCH
                    OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  endif()
  if(NOT CPACK_BRELVIK_SOURCE_DATE_EPOCH)
    string(TIMESTAMP CPACK_BRELVIK_SOURCE_DATE_EPOCH "%s" UTC)
  endif()
  # The key of the entry in Windows' list of programs, and the program's English name, also the
  # folder's in Program Files.
  set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY BrelvikCalc)
  set(CPACK_BRELVIK_NAME ${BRELVIK_NAME})
  # The template of the installer, and what it takes beyond CPack's own values.
  set(CPACK_MODULE_PATH ${PROJECT_SOURCE_DIR}/data/windows)
  set(CPACK_BRELVIK_NSIS_DIR ${PROJECT_SOURCE_DIR}/data/windows)
  set(CPACK_BRELVIK_ICON ${PROJECT_SOURCE_DIR}/data/windows/brelvik-calc.ico)
  set(CPACK_BRELVIK_WELCOME_BITMAP ${PROJECT_SOURCE_DIR}/data/windows/installer-welcome.bmp)
  set(CPACK_BRELVIK_LICENCE ${licenses}/LICENSE.txt)
  set(CPACK_BRELVIK_THIRD_PARTY ${third_party_text})
  set(version4 ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.0.0)
  if(PROJECT_VERSION_PATCH)
    set(version4 ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.0)
  endif()
  set(CPACK_BRELVIK_VERSION4 ${version4})
  file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE copyright REGEX "^Copyright \\(c\\) " LIMIT_COUNT 1)
  set(CPACK_BRELVIK_COPYRIGHT "${copyright}, MIT licence")
  include(CPack)
endfunction()
