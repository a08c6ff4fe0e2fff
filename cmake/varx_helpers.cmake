# The build's helper functions, in one place: how a target becomes a library of
# the host tree, a deliverable, a plug-in, a host program or a test, and how the
# sources that meet the host's C++ ABI are built. Included once, by the top
# CMakeLists.txt, before any folder that calls them; a function reads the
# settings it names (VARX_*, ORBITER_MODULE_SUPPORT_ABI) when it is called.
#
# The host tree and the deliverables:
#   varx_place_in_tree(target dir filename)
#   varx_optimize_across_sources(target)
#   varx_deliverable(target dir filename [export_map])
#   varx_sample_module(target dir sources...)
#   varx_class_file(tree class)
# The host's C++ ABI:
#   varx_host_abi_sources(target [IMPORTS_HOST] sources... [DEFINES d...])
#   varx_msvc_abi_compile(target out_var [NO_RTTI] [DEFINES d...] SOURCES s...)
#   varx_plugin(target sources...)
#   varx_host_program(target)
# Tests:
#   varx_register_tests(target [gtest_discover_tests options...])
#   varx_host_test(target SOURCES s... [TREES NAME DIR ...] [DEPENDS t...])
#   varx_test_plugin(target source file [TREE dir] [FOLDER dir] [ENTRY_POINTS def] [DEFINES d...])
#   varx_scenario_plugin(target source dir file [LIBS l...])

include(CheckIPOSupported)
include(GoogleTest)

# ---- The host tree and the deliverables ---------------------------------------------

# A library placed into the host tree under a fixed file name (e.g. Varx2.dll),
# whatever the platform's usual prefix and suffix are.
function(varx_place_in_tree target dir filename)
  set_target_properties(${target} PROPERTIES
    PREFIX "" OUTPUT_NAME ${filename} SUFFIX ""
    LIBRARY_OUTPUT_DIRECTORY ${dir}
    RUNTIME_OUTPUT_DIRECTORY ${dir})
endfunction()

# The two libraries (and the tests and benchmarks that build their objects in)
# are optimised across their source files in optimised builds: the exports, keys, log
# and enumeration call each other on every request.
check_ipo_supported(RESULT VARX_IPO_SUPPORTED OUTPUT varx_ipo_output LANGUAGES CXX)
# Not in the Windows build, whose test programs lld links: it reads no GCC
# link-time objects.
function(varx_optimize_across_sources target)
  if(VARX_IPO_SUPPORTED AND NOT VARX_FUZZ AND NOT WIN32 AND CMAKE_BUILD_TYPE MATCHES "Rel")
    set_property(TARGET ${target} PROPERTY INTERPROCEDURAL_OPTIMIZATION ON)
  endif()
endfunction()

# What the deliverable libraries share: only their own exports visible (the
# export list on Linux; on Windows what they mark for export), the resource
# script with the version resource on Windows (varx_version_resource, in
# cmake/dist.cmake), the fixed file name in the host tree, and the optimisation
# across sources. On Windows their SDK calls come from orbiter.exe, by the import
# library of their sources in the host's ABI (varx_host_abi_sources).
# varx_deliverable(target dir filename [export_map]); the export map defaults to
# exports.map beside the target's sources.
function(varx_deliverable target dir filename)
  set(map ${CMAKE_CURRENT_SOURCE_DIR}/exports.map)
  if(ARGC GREATER 3)
    set(map ${ARGV3})
  endif()
  set_target_properties(${target} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  if(WIN32)
    varx_version_resource(${target} ${filename})   # cmake/dist.cmake
  else()
    target_link_options(${target} PRIVATE "LINKER:--version-script=${map}")
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${map})
  endif()
  varx_place_in_tree(${target} ${dir} ${filename})
  varx_optimize_across_sources(${target})
endfunction()

# The class file of a vessel module of a tree, TREE/Config/Vessels/CLASS.cfg,
# whose Module line names Modules/CLASS.dll: a vessel of the class is found by
# this file, as in the simulator. Written at configure time when it changes.
function(varx_class_file tree class)
  file(CONFIGURE OUTPUT ${tree}/Config/Vessels/${class}.cfg
       CONTENT "; The class of the vessel module Modules/${class}.dll.\nModule = ${class}\n")
endfunction()

# A vessel module placed as dir/file gets its class file when dir is a tree's
# Modules folder.
function(_varx_vessel_class dir file)
  get_filename_component(folder ${dir} NAME)
  if(folder STREQUAL "Modules")
    get_filename_component(tree ${dir} DIRECTORY)
    get_filename_component(class ${file} NAME_WE)
    varx_class_file(${tree} ${class})
  endif()
endfunction()

# A module of the host tree, <dir>/<target>.dll: a plug-in in Modules/Plugin, a
# vessel module in Modules, with its class file Config/Vessels/<target>.cfg
# (varx_class_file), by which `vessel NAME CLASS` finds Modules/CLASS.dll.
function(varx_sample_module target dir)
  add_library(${target} MODULE ${ARGN})
  target_link_libraries(${target} PRIVATE varx_client orbiter_module_support)
  set_target_properties(${target} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  if(WIN32)
    # The SDK functions come from the host: here the stand-in's import library.
    target_link_libraries(${target} PRIVATE orbiter_host)
  else()
    target_link_options(${target} PRIVATE "LINKER:--version-script=${CMAKE_CURRENT_SOURCE_DIR}/exports.map")
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/exports.map)
  endif()
  varx_place_in_tree(${target} ${dir} ${target}.dll)
  _varx_vessel_class(${dir} ${target}.dll)
endfunction()

# ---- The host's C++ ABI ------------------------------------------------------------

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
  # A source that calls the Windows API itself gets MinGW's Windows headers, in
  # Microsoft's mode (varx_scenario_plugin's WINDOWS_HEADERS).
  get_property(windows_headers TARGET ${target} PROPERTY VARX_MSVC_WINDOWS_HEADERS)
  if(windows_headers)
    if(VARX_MSVC_TRIPLE MATCHES "^x86_64")
      set(arch_define -D_AMD64_)
    else()
      set(arch_define -D_X86_)
    endif()
    list(APPEND flags -isystem /usr/${VARX_MINGW_TRIPLE}/include -fgnuc-version=4.2.1 ${arch_define})
  endif()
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

# A plug-in of the host: links the module support; on Windows the module
# support's calls of the host join the plug-in's own sources in the host's ABI.
function(varx_plugin target)
  target_link_libraries(${target} PRIVATE orbiter_module_support)
  if(WIN32)
    varx_host_abi_sources(${target} IMPORTS_HOST ${ORBITER_MODULE_SUPPORT_ABI} ${ARGN})
  else()
    varx_host_abi_sources(${target} ${ARGN})
  endif()
endfunction()

# A program that hosts plug-ins: on Windows it is orbiter.exe, in a folder of its
# own, and exports the SDK.
function(varx_host_program target)
  target_link_libraries(${target} PRIVATE orbiter_host)
  if(WIN32)
    set_target_properties(${target} PROPERTIES OUTPUT_NAME orbiter
                          RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin/${target})
    add_dependencies(${target} orbiter_host_exports)
    target_link_options(${target} PRIVATE ${VARX_HOST_EXPORTS})
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${VARX_HOST_EXPORTS})
  endif()
endfunction()

# ---- Tests ---------------------------------------------------------------------------

# Registers a GoogleTest program with CTest: one CTest test per test case on the
# build machine; one per program when the program runs under an emulator, where
# every start costs about a second. Every test program is a host program (on
# Windows the stand-in orbiter.exe, in a folder of its own).
function(varx_register_tests target)
  varx_host_program(${target})
  if(CMAKE_CROSSCOMPILING)
    add_test(NAME ${target} COMMAND ${target})
    # Wine answers 0 for a program that an unhandled exception ended (a stack
    # overflow, say), so a run passes only when GoogleTest got to its summary and
    # reported no failure. (Death tests' children print Wine's own report of
    # their end, which is no failure.)
    set_tests_properties(${target} PROPERTIES
      PASS_REGULAR_EXPRESSION "\\[  PASSED  \\] [0-9]+ tests?\\."
      FAIL_REGULAR_EXPRESSION "\\[  FAILED  \\]")
  else()
    gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 ${ARGN})
  endif()
endfunction()

# varx_host_test(target SOURCES s... [TREES NAME DIR ...] [DEPENDS t...]): a host
# test program; each TREES pair becomes the definition NAME="DIR", spelt as the
# program sees the folder (under Wine, on drive Z:).
function(varx_host_test target)
  cmake_parse_arguments(ARG "" "" "SOURCES;TREES;DEPENDS" ${ARGN})
  add_executable(${target} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE GTest::gtest_main)
  set(drive "")
  if(CMAKE_CROSSCOMPILING AND WIN32)
    set(drive "Z:")
  endif()
  while(ARG_TREES)
    list(POP_FRONT ARG_TREES name dir)
    target_compile_definitions(${target} PRIVATE ${name}="${drive}${dir}")
  endwhile()
  if(ARG_DEPENDS)
    add_dependencies(${target} ${ARG_DEPENDS})
  endif()
  varx_register_tests(${target})
endfunction()

# varx_test_plugin(target source file [TREE dir] [FOLDER dir] [ENTRY_POINTS def] [DEFINES d...]
#                  [WINDOWS_HEADERS]):
# a plug-in of the host's tests, placed as TREE/FOLDER/file (by default the
# calling folder's PLUGIN_TEST_TREE and Modules/Plugin); WINDOWS_HEADERS as
# varx_scenario_plugin's.
function(varx_test_plugin target source file)
  cmake_parse_arguments(ARG "WINDOWS_HEADERS" "TREE;FOLDER;ENTRY_POINTS" "DEFINES" ${ARGN})
  if(NOT ARG_TREE)
    set(ARG_TREE ${PLUGIN_TEST_TREE})
  endif()
  if(NOT ARG_FOLDER)
    set(ARG_FOLDER Modules/Plugin)
  endif()
  if(NOT ARG_ENTRY_POINTS)
    set(ARG_ENTRY_POINTS plugin_entry_points.def)
  endif()
  add_library(${target} MODULE)
  target_compile_definitions(${target} PRIVATE ${ARG_DEFINES})
  if(WIN32 AND ARG_WINDOWS_HEADERS)
    set_property(TARGET ${target} PROPERTY VARX_MSVC_WINDOWS_HEADERS ON)
    target_link_libraries(${target} PRIVATE gdi32)
  endif()
  if(WIN32)
    # Its entry points are in the simulator's ABI: exported by a .def.
    target_sources(${target} PRIVATE ${ARG_ENTRY_POINTS})
    target_compile_definitions(${target} PRIVATE VARX_EXPORTS_BY_DEF)
  endif()
  varx_plugin(${target} ${source})
  target_link_libraries(${target} PRIVATE orbiter_sdk)
  varx_place_in_tree(${target} ${ARG_TREE}/${ARG_FOLDER} ${file})
  _varx_vessel_class(${ARG_TREE}/${ARG_FOLDER} ${file})
endfunction()

# varx_scenario_plugin(target source dir file [WINDOWS_HEADERS] [LIBS l...]): a
# test plug-in of the scenarios, built with the SDK's module support and placed
# as dir/file. WINDOWS_HEADERS: its source calls the Windows API (on Windows
# compiled with MinGW's Windows headers, and linked with gdi32).
function(varx_scenario_plugin target source dir file)
  cmake_parse_arguments(ARG "WINDOWS_HEADERS" "" "LIBS" ${ARGN})
  add_library(${target} MODULE)
  if(WIN32 AND ARG_WINDOWS_HEADERS)
    set_property(TARGET ${target} PROPERTY VARX_MSVC_WINDOWS_HEADERS ON)
    target_link_libraries(${target} PRIVATE gdi32)
  endif()
  varx_plugin(${target} ${source})
  target_link_libraries(${target} PRIVATE orbiter_sdk ${ARG_LIBS})
  varx_place_in_tree(${target} ${dir} ${file})
  _varx_vessel_class(${dir} ${file})
endfunction()
