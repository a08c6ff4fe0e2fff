# The simulator's 64-bit (x64) edition.
set(CMAKE_SYSTEM_PROCESSOR AMD64)
set(VARX_MINGW_TRIPLE x86_64-w64-mingw32)
set(VARX_MSVC_TRIPLE x86_64-pc-windows-msvc)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
