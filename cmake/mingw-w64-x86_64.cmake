# Cross-compiles for 64-bit Windows with Debian's MinGW-w64 (the posix-thread variant,
# whose C++ library has std::thread and std::mutex). Libraries built for Windows are
# looked for in SPRITE_WINDOWS_PREFIX (scripts/windows/build puts SDL2 and libpng there)
# and in the cross compiler's own tree, never among the machine's Linux libraries.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(mingw_triplet x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${mingw_triplet}-gcc-posix)
set(CMAKE_CXX_COMPILER ${mingw_triplet}-g++-posix)
set(CMAKE_RC_COMPILER ${mingw_triplet}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${mingw_triplet})
if(DEFINED ENV{SPRITE_WINDOWS_PREFIX})
  set(SPRITE_WINDOWS_PREFIX $ENV{SPRITE_WINDOWS_PREFIX} CACHE PATH "Libraries built for Windows")
endif()
if(SPRITE_WINDOWS_PREFIX)
  list(PREPEND CMAKE_FIND_ROOT_PATH ${SPRITE_WINDOWS_PREFIX})
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Programs built for Windows (the tests, the icon tool) run here under Wine, always in the
# build's own Wine prefix, never in ~/.wine.
find_program(SPRITE_WINE NAMES wine wine64)
set(SPRITE_WINE_PREFIX "${CMAKE_BINARY_DIR}/../wine" CACHE PATH "The Wine prefix that runs the programs built here")
# Each start has the address-space layout fixed where the system lets it (see
# scripts/windows/fixed-layout): with its heap placed at random, Wine's loader fails about
# one start in seven thousand.
if(SPRITE_WINE)
  set(fixed_layout "")
  execute_process(COMMAND setarch -R true RESULT_VARIABLE layout_status
    OUTPUT_QUIET ERROR_QUIET)
  if(layout_status EQUAL 0)
    set(fixed_layout setarch -R)
  endif()
  set(CMAKE_CROSSCOMPILING_EMULATOR ${fixed_layout} /usr/bin/env WINEPREFIX=${SPRITE_WINE_PREFIX} WINEDEBUG=-all ${SPRITE_WINE})
endif()

# One executable that runs on a bare Windows: the compiler's runtime is linked in. The
# linker writes no time stamp into it, so that two builds give the same bytes.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++ -Wl,--no-insert-timestamp")
