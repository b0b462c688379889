# Cross-compiling for 64-bit Windows with Debian's mingw-w64 (POSIX thread model,
# which std::thread and std::mutex need).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(DRAVIAN_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${DRAVIAN_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${DRAVIAN_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${DRAVIAN_MINGW_TRIPLE}-windres)

# Headers, libraries and packages come from the Windows sysroot (and from whatever
# CMAKE_FIND_ROOT_PATH gains later, such as a Qt prefix); programs from the build machine.
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${DRAVIAN_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

