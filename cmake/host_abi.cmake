# Sources in the host's C++ ABI.
#
# The simulator is built with Microsoft Visual C++: its SDK functions have
# Microsoft's decorated names, and its classes Microsoft's layouts, vtables and
# run-time type information. Each library keeps the few sources that meet them
# apart and names them with varx_host_abi_sources; the rest talks to them through
# C-linkage functions. Outside Windows those sources are compiled as any other.
function(varx_host_abi_sources target)
  if(NOT WIN32)
    target_sources(${target} PRIVATE ${ARGN})
    return()
  endif()
  varx_msvc_abi_objects(${target} ${ARGN})
endfunction()
