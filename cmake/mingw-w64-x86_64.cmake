# Cross build of the Windows programs with MinGW-w64 (Debian's g++-mingw-w64-x86-64-posix):
#   cmake -S . -B build-win -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
# The posix thread model gives std::thread; everything is linked statically, so that the .exe
# files import only system DLLs. ctest runs the .exe files (and gtest discovery lists them)
# through wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(PLOTTEX_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${PLOTTEX_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${PLOTTEX_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${PLOTTEX_MINGW_PREFIX}-windres)
set(CMAKE_OBJDUMP ${PLOTTEX_MINGW_PREFIX}-objdump CACHE FILEPATH "")
set(CMAKE_STRIP ${PLOTTEX_MINGW_PREFIX}-strip CACHE FILEPATH "")

set(CMAKE_FIND_ROOT_PATH /usr/${PLOTTEX_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

find_program(PLOTTEX_WINE wine REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${PLOTTEX_WINE})
