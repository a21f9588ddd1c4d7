# Cross-compiling for 64-bit Windows with Debian's MinGW-w64 (g++-mingw-w64-x86-64-posix).
# The posix thread model is the one std::thread and Qt need.
#
# Qt for Windows is found through CMAKE_PREFIX_PATH (the preset "windows" takes the folder
# scripts/build-qt-windows.sh prints from BRELVIK_QT_WINDOWS); its host tools (moc, uic, rcc)
# come from the Linux Qt in /usr.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(BRELVIK_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${BRELVIK_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${BRELVIK_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${BRELVIK_MINGW_TRIPLE}-windres)
set(CMAKE_OBJDUMP ${BRELVIK_MINGW_TRIPLE}-objdump)
set(CMAKE_STRIP ${BRELVIK_MINGW_TRIPLE}-strip)

# Libraries and headers come from the MinGW sysroot and the folders named in CMAKE_PREFIX_PATH,
# never from the build machine; programs run during the build are the build machine's own.
set(CMAKE_FIND_ROOT_PATH /usr/${BRELVIK_MINGW_TRIPLE} ${CMAKE_PREFIX_PATH})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)

# Tests and other built programs run under Wine.
set(CMAKE_CROSSCOMPILING_EMULATOR wine)
