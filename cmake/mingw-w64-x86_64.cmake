# Cross-builds for 64-bit Windows with Debian's MinGW-w64 compilers:
#   cmake -S . -B build-windows --toolchain cmake/mingw-w64-x86_64.cmake
# The -posix compilers have std::thread and std::mutex, which GoogleTest
# needs. Programs are linked statically, so that they import only the
# system's own DLLs, and run under wine64 where one is found (ctest, test
# discovery).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(mingw_triplet x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${mingw_triplet}-gcc-posix)
set(CMAKE_CXX_COMPILER ${mingw_triplet}-g++-posix)
set(CMAKE_RC_COMPILER ${mingw_triplet}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${mingw_triplet})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT -static)

# Debian keeps wine64 out of PATH, in /usr/lib/wine.
find_program(CHECKER_WINE64 NAMES wine64 wine PATHS /usr/lib/wine)
if(CHECKER_WINE64)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CHECKER_WINE64})
endif()
