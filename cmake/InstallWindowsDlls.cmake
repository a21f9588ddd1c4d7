# Install-time part of brelvik_windows_install() (cmake/Windows.cmake): copies beside the
# installed programs every DLL that they and the installed Qt plugins import, and those the DLLs
# import in turn, as file(GET_RUNTIME_DEPENDENCIES) finds them with x86_64-w64-mingw32-objdump.
# A DLL is taken from the first folder of BRELVIK_DLL_DIRS that holds it, whatever its letter
# case; one that none holds is Windows' own when MinGW-w64 has an import library for it
# (libkernel32.a for KERNEL32.dll) or it is an API set (api-ms-win-*), and an error otherwise,
# so that no dependency can be left out.
#
# With "cmake --install --strip" (and CPack, CPACK_STRIP_FILES) the copied DLLs are stripped as
# the programs are.
#
# Needs: BRELVIK_OBJDUMP, BRELVIK_STRIP, BRELVIK_DLL_DIRS, BRELVIK_SYSTEM_IMPORT_LIB_DIR,
# BRELVIK_DLL_INDEX_DIR.

# Run by cmake_install.cmake, which sets no policies.
cmake_policy(VERSION 3.25)

set(folder "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")

# file(GET_RUNTIME_DEPENDENCIES) reads Windows' DLL names in lower case, as Windows compares them,
# but looks them up on this case-sensitive file system as such: Qt6Core.dll would not be found
# as qt6core.dll. It searches a folder of links instead, each named in lower case and pointing
# at the DLL of the first folder that holds it.
set(index ${BRELVIK_DLL_INDEX_DIR})
file(REMOVE_RECURSE ${index})
file(MAKE_DIRECTORY ${index})
foreach(dir IN LISTS BRELVIK_DLL_DIRS)
  file(GLOB candidates ${dir}/*.dll ${dir}/*.DLL)
  foreach(candidate IN LISTS candidates)
    get_filename_component(name ${candidate} NAME)
    string(TOLOWER ${name} name)
    if(NOT EXISTS ${index}/${name})
      file(CREATE_LINK ${candidate} ${index}/${name} SYMBOLIC)
    endif()
  endforeach()
endforeach()

file(GLOB_RECURSE programs ${folder}/*.exe)
file(GLOB_RECURSE modules ${folder}/*.dll)
set(CMAKE_GET_RUNTIME_DEPENDENCIES_PLATFORM windows+pe)
set(CMAKE_GET_RUNTIME_DEPENDENCIES_TOOL objdump)
set(CMAKE_GET_RUNTIME_DEPENDENCIES_COMMAND ${BRELVIK_OBJDUMP})
file(GET_RUNTIME_DEPENDENCIES
     EXECUTABLES ${programs}
     MODULES ${modules}
     DIRECTORIES ${index}
     RESOLVED_DEPENDENCIES_VAR resolved
     UNRESOLVED_DEPENDENCIES_VAR unresolved)

foreach(name IN LISTS unresolved)
  string(REGEX REPLACE "\\.dll$" "" stem ${name})
  if(NOT EXISTS ${BRELVIK_SYSTEM_IMPORT_LIB_DIR}/lib${stem}.a AND NOT name MATCHES "^api-ms-win-")
    message(FATAL_ERROR "${name}, imported by the programs or a DLL they load, found neither in "
                        "${BRELVIK_DLL_DIRS} nor among Windows' own DLLs")
  endif()
endforeach()

set(copied)
foreach(path IN LISTS resolved)
  # By name from the index, also where a copy installed before beside the programs was found.
  get_filename_component(name ${path} NAME)
  if(NOT EXISTS ${index}/${name})
    continue()
  endif()
  # The file itself, where the folder has a link to it, under the name it has there.
  file(REAL_PATH ${index}/${name} source)
  get_filename_component(installed_name ${source} NAME)
  message(STATUS "Installing: ${folder}/${installed_name}")
  file(COPY_FILE ${source} ${folder}/${installed_name} ONLY_IF_DIFFERENT)
  if(CMAKE_INSTALL_DO_STRIP)
    # The compiler's runtime DLLs come with their symbols: libstdc++-6.dll is 24 MB.
    execute_process(COMMAND ${BRELVIK_STRIP} --strip-unneeded ${folder}/${installed_name}
                    COMMAND_ERROR_IS_FATAL ANY)
  endif()
  list(APPEND copied ${installed_name})
endforeach()
list(SORT copied)
message(STATUS "DLLs the programs need: ${copied}")
