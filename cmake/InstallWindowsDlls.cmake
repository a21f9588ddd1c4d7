# Install-time part of brelvik_windows_install() (cmake/Windows.cmake): copies beside the
# installed programs every DLL that they and the installed Qt plugins import, and those the DLLs
# import in turn, as x86_64-w64-mingw32-objdump lists them. A DLL is taken from the first folder
# of BRELVIK_DLL_DIRS that holds it, whatever its letter case; one that none holds is Windows'
# own when MinGW-w64 has an import library for it (libkernel32.a for KERNEL32.dll) or it is an
# API set (api-ms-win-*), and an error otherwise, so that no dependency can be left out.
#
# With "cmake --install --strip" the copied DLLs are stripped as the programs are.
#
# Needs: BRELVIK_OBJDUMP, BRELVIK_STRIP, BRELVIK_DLL_DIRS, BRELVIK_SYSTEM_IMPORT_LIB_DIR.

# Run by cmake_install.cmake, which sets no policies.
cmake_policy(VERSION 3.25)

set(folder "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")

# The names of the DLLs the PE file "file" imports, into "out".
function(brelvik_imported_dlls file out)
  execute_process(COMMAND ${BRELVIK_OBJDUMP} -p ${file} OUTPUT_VARIABLE dump
                  RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${BRELVIK_OBJDUMP} -p ${file} failed")
  endif()
  string(REGEX MATCHALL "DLL Name: [^\r\n]+" lines "${dump}")
  set(names)
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^DLL Name: " "" name "${line}")
    string(STRIP "${name}" name)
    list(APPEND names ${name})
  endforeach()
  set(${out} ${names} PARENT_SCOPE)
endfunction()

# The path of DLL "name" in BRELVIK_DLL_DIRS, compared without letter case, into "out", or "".
function(brelvik_find_dll name out)
  string(TOLOWER ${name} wanted)
  foreach(dir IN LISTS BRELVIK_DLL_DIRS)
    file(GLOB candidates ${dir}/*.dll ${dir}/*.DLL)
    foreach(candidate IN LISTS candidates)
      get_filename_component(candidate_name ${candidate} NAME)
      string(TOLOWER ${candidate_name} candidate_name)
      if(candidate_name STREQUAL wanted)
        set(${out} ${candidate} PARENT_SCOPE)
        return()
      endif()
    endforeach()
  endforeach()
  set(${out} "" PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE pending ${folder}/*.exe ${folder}/*.dll)
set(seen)
set(copied)
while(pending)
  list(POP_FRONT pending file)
  brelvik_imported_dlls(${file} names)
  foreach(name IN LISTS names)
    string(TOLOWER ${name} key)
    if(key IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${key})
    brelvik_find_dll(${name} path)
    if(path)
      # The file itself where the compiler's folder has a link to it.
      get_filename_component(installed_name ${path} NAME)
      message(STATUS "Installing: ${folder}/${installed_name}")
      file(COPY_FILE ${path} ${folder}/${installed_name} ONLY_IF_DIFFERENT)
      if(CMAKE_INSTALL_DO_STRIP)
        # The compiler's runtime DLLs come with their symbols: libstdc++-6.dll is 24 MB.
        execute_process(COMMAND ${BRELVIK_STRIP} --strip-unneeded ${folder}/${installed_name}
                        COMMAND_ERROR_IS_FATAL ANY)
      endif()
      list(APPEND pending ${folder}/${installed_name})
      list(APPEND copied ${installed_name})
    else()
      string(REGEX REPLACE "\\.dll$" "" stem ${key})
      if(NOT EXISTS ${BRELVIK_SYSTEM_IMPORT_LIB_DIR}/lib${stem}.a
         AND NOT key MATCHES "^api-ms-win-")
        message(FATAL_ERROR "${name}, imported by ${file}, found neither in ${BRELVIK_DLL_DIRS} "
                            "nor among Windows' own DLLs")
      endif()
    endif()
  endforeach()
endwhile()
list(SORT copied)
message(STATUS "DLLs the programs need: ${copied}")
