# The simulator's 32-bit (x86) edition.
set(CMAKE_SYSTEM_PROCESSOR x86)
set(VARX_MINGW_TRIPLE i686-w64-mingw32)
set(VARX_MSVC_TRIPLE i686-pc-windows-msvc)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
