# Cross-build for the simulator's platform, Windows, with MinGW-w64: included by
# the two toolchain files, which set VARX_MINGW_TRIPLE, VARX_MSVC_TRIPLE and the
# processor. Programs built here run under Wine (CTest's cross-compiling emulator).
set(CMAKE_SYSTEM_NAME Windows)

set(CMAKE_C_COMPILER ${VARX_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${VARX_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${VARX_MINGW_TRIPLE}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${VARX_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)

# The runtime goes into each binary, so the libraries need nothing beside them
# but what Windows itself has.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static")

# The sources in the simulator's C++ ABI (cmake/host_abi.cmake) are compiled by
# clang for Microsoft's target; the import libraries come from MinGW's dlltool.
find_program(VARX_MSVC_CXX NAMES clang++ clang++-14 REQUIRED)
find_program(VARX_LLVM_NM NAMES llvm-nm llvm-nm-14 REQUIRED)
find_program(VARX_DLLTOOL ${VARX_MINGW_TRIPLE}-dlltool REQUIRED)
# lld links the host programs (the top-level CMakeLists.txt says why).
find_program(VARX_LLD NAMES ld.lld ld.lld-14 REQUIRED)

find_program(VARX_WINE wine REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${VARX_WINE})
