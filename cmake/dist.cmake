# What a release delivers, and what makes its bytes depend on the sources only
# (make dist, release/dist.sh).
#
# VARX_DELIVERED is the one list of the libraries a user installs: each entry is
# TARGET|PLACE|DESCRIPTION, PLACE being where the file lies in the simulator's
# folder. The release's zips hold exactly these (the configure writes them to
# deliverables.txt for the packaging script), and each one's version resource
# carries its description. A new plug-in is one more line.
set(VARX_DELIVERED
  "Varx2|Modules/Varx2.dll|Varnex core: a shared store of typed variables for add-on modules"
  "VarnexMFD|Modules/Plugin/VarnexMFD.dll|Varnex monitor: an MFD mode listing the shared variables and their activity"
  "VarnexLink|Modules/Plugin/VarnexLink.dll|Varnex live link: the shared variables served on this machine, with an inspector page"
)
set(VARX_PRODUCT_NAME "Varnex")
# The copyright line is the licence's, so that the two never differ.
file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE VARX_COPYRIGHT REGEX "^Copyright " LIMIT_COUNT 1)

# The four numbers of a Windows version (2.1 is 2,1,0,0).
set(VARX_VERSION_NUMBERS)
foreach(part MAJOR MINOR PATCH TWEAK)
  if("${PROJECT_VERSION_${part}}" STREQUAL "")
    list(APPEND VARX_VERSION_NUMBERS 0)
  else()
    list(APPEND VARX_VERSION_NUMBERS ${PROJECT_VERSION_${part}})
  endif()
endforeach()
string(REPLACE ";" "," VARX_VERSION_COMMAS "${VARX_VERSION_NUMBERS}")

# A release build names no folder of the machine that built it: sources and the
# build folder are written relative in debug information and __FILE__; the
# Windows linker stamps no time into the PE headers, and leaves out the symbol
# table and the debug information of the runtime it links in, which nothing
# on Windows reads.
option(VARX_RELEASE "Build a release: bytes that do not depend on where or when they are built" OFF)
if(VARX_RELEASE)
  add_compile_options(-ffile-prefix-map=${PROJECT_SOURCE_DIR}/=src/ -ffile-prefix-map=${CMAKE_BINARY_DIR}/=build/)
  set(VARX_MSVC_EXTRA_FLAGS -ffile-prefix-map=${PROJECT_SOURCE_DIR}/=src/
                            -ffile-prefix-map=${CMAKE_BINARY_DIR}/=build/)
  if(WIN32)
    add_link_options(-Wl,--no-insert-timestamp -s)
  else()
    # Linked with the installed run path at once: the install's rewrite of a
    # build run path leaves the length of the build folder's path behind. The
    # release's programs are run installed only.
    set(CMAKE_BUILD_WITH_INSTALL_RPATH ON)
  endif()
endif()

# The version resource of a delivered Windows library, with the target's own
# resource script (resources.rc.in, configured with the version, or
# resources.rc) included into it, so that its string tables stay as they are.
# varx_version_resource(target filename)
function(varx_version_resource target filename)
  set(VARX_OWN_RESOURCES "")
  if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/resources.rc.in)
    configure_file(${CMAKE_CURRENT_SOURCE_DIR}/resources.rc.in ${CMAKE_CURRENT_BINARY_DIR}/resources.rc @ONLY)
    set(VARX_OWN_RESOURCES "#include \"${CMAKE_CURRENT_BINARY_DIR}/resources.rc\"")
  elseif(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/resources.rc)
    set(VARX_OWN_RESOURCES "#include \"${CMAKE_CURRENT_SOURCE_DIR}/resources.rc\"")
  endif()
  set(VARX_FILE_DESCRIPTION "${VARX_PRODUCT_NAME} ${filename}")
  foreach(entry ${VARX_DELIVERED})
    string(REPLACE "|" ";" fields "${entry}")
    list(GET fields 0 name)
    if(name STREQUAL target)
      list(GET fields 2 VARX_FILE_DESCRIPTION)
    endif()
  endforeach()
  set(VARX_FILE_NAME ${filename})
  get_filename_component(VARX_INTERNAL_NAME ${filename} NAME_WE)
  set(script ${CMAKE_CURRENT_BINARY_DIR}/${target}_version.rc)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/version_info.rc.in ${script} @ONLY)
  target_sources(${target} PRIVATE ${script})
endfunction()

# deliverables.txt in the build folder: a line "TARGET<TAB>FILE<TAB>PLACE" for
# each delivered library this build makes, for release/dist.sh.
function(_varx_write_deliverables)
  set(lines "")
  foreach(entry ${VARX_DELIVERED})
    string(REPLACE "|" ";" fields "${entry}")
    list(GET fields 0 target)
    list(GET fields 1 place)
    if(TARGET ${target})
      string(APPEND lines "${target}\t$<TARGET_FILE:${target}>\t${place}\n")
    endif()
  endforeach()
  file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/deliverables.txt CONTENT "${lines}")
endfunction()
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL _varx_write_deliverables)
