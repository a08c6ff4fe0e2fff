# Checks of our SDK headers on the build machine, which read them through clang's
# AST dump (no Windows build needed):
#  - the names they make a module import, in both of the simulator's editions,
#    are the simulator's (tests/windows/simulator-names-*.txt), and the check
#    catches the wrong declarations of its own fixture;
#  - they declare the simulator's published surface, item by item
#    (tests/sdk/simulator-surface.txt), but for what tests/sdk/surface_gaps.txt
#    still lists, and the check catches what its fixture gets wrong;
#  - the table of the SDK surface in docs/stand-in-host.md is the one the headers and this
#    build's stand-in host give (make sdk-table rewrites it), with no call absent,
#    and the table sorts calls by what a build defines.
find_package(Python3 COMPONENTS Interpreter REQUIRED)
find_program(VARX_CLANGXX NAMES clang++ clang++-14 REQUIRED)
set(varx_names_dir ${PROJECT_SOURCE_DIR}/tests/windows)
set(varx_names_lists --names-x86 ${varx_names_dir}/simulator-names-x86.txt
                     --names-x64 ${varx_names_dir}/simulator-names-x64.txt)
add_test(NAME sdk_names_are_the_simulators
  COMMAND ${Python3_EXECUTABLE} ${varx_names_dir}/sdk_names_check.py --clang ${VARX_CLANGXX}
          --include ${PROJECT_SOURCE_DIR}/host/include ${varx_names_lists})
add_test(NAME sdk_names_check_catches_wrong_declarations
  COMMAND ${Python3_EXECUTABLE} ${varx_names_dir}/sdk_names_check_test.py --clang ${VARX_CLANGXX}
          ${varx_names_lists})
add_test(NAME sdk_headers_declare_the_published_surface
  COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/scripts/sdk_surface.py --clang ${VARX_CLANGXX})
add_test(NAME sdk_surface_check_catches_wrong_declarations
  COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tests/sdk/sdk_surface_test.py --clang ${VARX_CLANGXX})
add_test(NAME sdk_table_sorts_calls_and_fails_absent_ones
  COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tests/sdk/sdk_table_test.py)
if(TARGET orbiter_host)
  add_test(NAME docs_sdk_surface_table
    COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/scripts/sdk_table.py --clang ${VARX_CLANGXX}
            --build ${CMAKE_BINARY_DIR} --check ${PROJECT_SOURCE_DIR}/docs/stand-in-host.md)
endif()
