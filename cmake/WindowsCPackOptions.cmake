# Read by cpack for each generator of the Windows build (CPACK_PROJECT_CONFIG_FILE in
# cmake/Windows.cmake), before it installs the folder: the zip is brelvik-calc-VERSION-win64.zip,
# holding the folder of that name, and the installer brelvik-calc-VERSION-setup.exe. The time
# that strip writes into the programs and DLLs is the same for both.
if(CPACK_GENERATOR STREQUAL "NSIS")
  set(CPACK_PACKAGE_FILE_NAME "${CPACK_PACKAGE_NAME}-${CPACK_PACKAGE_VERSION}-setup")
endif()
set(ENV{SOURCE_DATE_EPOCH} "${CPACK_BRELVIK_SOURCE_DATE_EPOCH}")
