# Sources in the host's C++ ABI.
#
# The simulator is built with Microsoft Visual C++: its SDK functions have
# Microsoft's decorated names, and its classes Microsoft's layouts, vtables and
# run-time type information. Each library keeps the few sources that meet them
# apart and names them with varx_host_abi_sources; the rest of it talks to them
# through C-linkage functions. Outside Windows those sources are compiled as any
# other.
#
# On Windows they are compiled by clang for Microsoft's target (RTTI on,
# exceptions off, no C++ library: our own SDK declarations and their few Windows
# types), and linked by MinGW's linker with the library's other objects:
#  - each target that has such objects also gets the small runtime that
#    Microsoft's compiler expects of its own (common/msvc_abi_runtime.cpp);
#  - a library that imports the SDK (IMPORTS_HOST) links an import library for
#    orbiter.exe made by dlltool from a .def of exactly the SDK names its objects
#    leave undefined (llvm-nm), never from a typed list;
#  - the stand-in host exports what its objects define (host/CMakeLists.txt,
#    from the target's VARX_MSVC_OBJECTS).
# Microsoft-mode objects carry no __declspec(dllexport): GNU ld misreads their
# export directives, so entry points are exported from the MinGW side (or by a
# .def) instead.
#
# varx_host_abi_sources(target [IMPORTS_HOST] sources... [DEFINES d...])
function(varx_host_abi_sources target)
  cmake_parse_arguments(ARG "IMPORTS_HOST" "" "DEFINES" ${ARGN})
  if(NOT WIN32)
    target_sources(${target} PRIVATE ${ARG_UNPARSED_ARGUMENTS})
    return()
  endif()
  get_property(target_defines TARGET ${target} PROPERTY COMPILE_DEFINITIONS)
  varx_msvc_abi_compile(${target} objects DEFINES ${ARG_DEFINES} ${target_defines} SOURCES ${ARG_UNPARSED_ARGUMENTS})
  get_property(runtime TARGET ${target} PROPERTY VARX_MSVC_RUNTIME)
  if(NOT runtime)
    varx_msvc_abi_compile(${target} runtime NO_RTTI SOURCES ${PROJECT_SOURCE_DIR}/common/msvc_abi_runtime.cpp)
    target_sources(${target} PRIVATE ${runtime})
    set_property(TARGET ${target} PROPERTY VARX_MSVC_RUNTIME ${runtime})
  endif()
  target_sources(${target} PRIVATE ${objects})
  set_property(TARGET ${target} APPEND PROPERTY VARX_MSVC_OBJECTS ${objects})

  if(ARG_IMPORTS_HOST)
    set(def ${CMAKE_CURRENT_BINARY_DIR}/${target}_orbiter.def)
    set(lib ${CMAKE_CURRENT_BINARY_DIR}/lib${target}_orbiter.a)
    add_custom_command(OUTPUT ${lib}
      COMMAND bash ${PROJECT_SOURCE_DIR}/cmake/host_import_library.sh ${VARX_LLVM_NM} ${VARX_DLLTOOL} ${def} ${lib}
              ${objects} ${runtime}
      DEPENDS ${objects} ${runtime} ${PROJECT_SOURCE_DIR}/cmake/host_import_library.sh
      COMMENT "Import library of orbiter.exe for ${target}")
    add_custom_target(${target}_orbiter_imports DEPENDS ${lib})
    add_dependencies(${target} ${target}_orbiter_imports)
    target_link_libraries(${target} PRIVATE ${lib})
  endif()
endfunction()

# Compiles sources for Microsoft's target into objects of `target`'s build folder;
# the list of objects goes to out_var.
function(varx_msvc_abi_compile target out_var)
  cmake_parse_arguments(ARG "NO_RTTI" "" "DEFINES;SOURCES" ${ARGN})
  set(rtti -frtti)
  if(ARG_NO_RTTI)
    set(rtti -fno-rtti)
  endif()
  set(flags --target=${VARX_MSVC_TRIPLE} -std=c++17 -O2 -fno-exceptions ${rtti} -fno-threadsafe-statics
            -ffreestanding -fms-extensions -fms-compatibility -Wall -Wextra -Wno-unused-parameter -Werror
            -isystem ${PROJECT_SOURCE_DIR}/host/include ${VARX_MSVC_EXTRA_FLAGS})
  foreach(d ${ARG_DEFINES})
    list(APPEND flags -D${d})
  endforeach()
  set(objects)
  foreach(src ${ARG_SOURCES})
    get_filename_component(src ${src} ABSOLUTE)
    get_filename_component(name ${src} NAME_WE)
    get_filename_component(dir ${src} DIRECTORY)
    set(obj ${CMAKE_CURRENT_BINARY_DIR}/${target}.msvc/${name}.obj)
    add_custom_command(OUTPUT ${obj}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/${target}.msvc
      COMMAND ${VARX_MSVC_CXX} ${flags} -I${dir} -c ${src} -o ${obj}
      DEPENDS ${src}
      IMPLICIT_DEPENDS CXX ${src}
      COMMENT "Compiling ${name} in the simulator's C++ ABI (${VARX_MSVC_TRIPLE})")
    set_source_files_properties(${obj} PROPERTIES EXTERNAL_OBJECT ON GENERATED ON)
    list(APPEND objects ${obj})
  endforeach()
  set(${out_var} ${objects} PARENT_SCOPE)
endfunction()
