# What the build for 64-bit Windows needs beyond the Linux build: the preset "windows"
# cross-compiles with cmake/mingw-w64.cmake and the Qt that scripts/build-qt-windows.sh builds.
# Included by the top-level CMakeLists.txt before its folders, when WIN32; the install rules of
# the portable folder come from brelvik_windows_install(), called after the programs' own.
#
# - CLI11 and nlohmann-json: the headers of their Debian packages, without their CMake packages,
#   which would put the build machine's /usr/include, C library and all, on the cross-compiler's
#   include path.
# - GoogleTest: built for Windows from the source Debian's googletest package ships.
# - brelvik_windows_resources(): the icon and version resource of a program.
# - brelvik_windows_install(): the programs at the top of the folder, the DLLs they and the Qt
#   plugins import (found by x86_64-w64-mingw32-objdump, recursively), the plugins and the
#   licence texts, with Windows line ends.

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

# Gives the program "target" the application icon and a version resource that describes it as
# "description".
function(brelvik_windows_resources target description)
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

# Writes "source" to "destination" with CR LF line ends, for Notepad and the installer's pages.
function(brelvik_windows_text source destination)
  file(READ ${source} text)
  string(REPLACE "\r\n" "\n" text "${text}")
  string(REPLACE "\n" "\r\n" text "${text}")
  file(WRITE ${destination} "${text}")
endfunction()

# The install rules of the portable folder, after those of the programs.
function(brelvik_windows_install)
  # The licences: the project's own beside the programs, and those of what ships with them.
  set(licenses ${CMAKE_BINARY_DIR}/licenses)
  set(windows_licenses ${PROJECT_SOURCE_DIR}/data/windows/licenses)
  execute_process(COMMAND dpkg-query -W -f=\${Version} qt6-base-dev
                  OUTPUT_VARIABLE BRELVIK_QT_DEBIAN_VERSION ERROR_QUIET)
  if(NOT BRELVIK_QT_DEBIAN_VERSION)
    set(BRELVIK_QT_DEBIAN_VERSION ${Qt6_VERSION})
  endif()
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
  endif()

  # The DLLs Windows has itself are those MinGW-w64 has an import library for.
  install(CODE "
    set(BRELVIK_OBJDUMP [[${CMAKE_OBJDUMP}]])
    set(BRELVIK_STRIP [[${CMAKE_STRIP}]])
    set(BRELVIK_DLL_DIRS [[${BRELVIK_WINDOWS_DLL_DIRS}]])
    set(BRELVIK_SYSTEM_IMPORT_LIB_DIR [[${BRELVIK_MINGW_LIB_DIR}]])
  ")
  install(SCRIPT ${PROJECT_SOURCE_DIR}/cmake/InstallWindowsDlls.cmake)
endfunction()
