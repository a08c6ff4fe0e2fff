include(GoogleTest)

# Registers a GoogleTest program with CTest: one CTest test per test case on the
# build machine; one per program when the program runs under an emulator, where
# every start costs about a second. Every test program is a host program (on
# Windows the stand-in orbiter.exe, in a folder of its own).
function(varx_register_tests target)
  varx_host_program(${target})
  if(CMAKE_CROSSCOMPILING)
    add_test(NAME ${target} COMMAND ${target})
  else()
    gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 ${ARGN})
  endif()
endfunction()

# The host tree as the programs under test see it: Wine maps the build machine's
# root to drive Z:.
if(CMAKE_CROSSCOMPILING AND WIN32)
  set(VARX_HOST_TREE_FOR_TESTS "Z:${VARX_HOST_TREE}")
else()
  set(VARX_HOST_TREE_FOR_TESTS "${VARX_HOST_TREE}")
endif()
