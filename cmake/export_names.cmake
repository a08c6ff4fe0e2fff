# Reads the core's export names out of the list in Varx2.h (through the C
# preprocessor and core/export_names.c) and writes them as the files the build
# and the tests need: one name a line, and the Linux linker's version script.
# cmake -DCC=... -DSOURCE=... -DINCLUDE=... -DNAMES=... -DMAP=... -P export_names.cmake
execute_process(COMMAND ${CC} -E -P -I${INCLUDE} ${SOURCE}
                OUTPUT_VARIABLE expanded RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cannot preprocess ${SOURCE}")
endif()
string(REGEX MATCHALL "VARX2_EXPORT_NAME [A-Za-z0-9_]+" marked "${expanded}")
set(names)
foreach(m ${marked})
  string(REPLACE "VARX2_EXPORT_NAME " "" name "${m}")
  list(APPEND names ${name})
endforeach()
if(NOT names)
  message(FATAL_ERROR "no export names found in ${SOURCE}")
endif()
list(JOIN names "\n" lines)
file(WRITE ${NAMES}.tmp "${lines}\n")
list(JOIN names ";\n    " entries)
file(WRITE ${MAP}.tmp "/* Generated from the export list in Varx2.h: the core exports its C interface
   and nothing else (no C++ symbol, no template instance of the standard library,
   no unique symbol that would keep the library mapped after its last unload). */
{
  global:
    ${entries};
  local:
    *;
};
")
# Rewritten only when changed, so that nothing relinks for nothing.
execute_process(COMMAND ${CMAKE_COMMAND} -E copy_if_different ${NAMES}.tmp ${NAMES})
execute_process(COMMAND ${CMAKE_COMMAND} -E copy_if_different ${MAP}.tmp ${MAP})
file(REMOVE ${NAMES}.tmp ${MAP}.tmp)
