# Includes as the simulator's add-ons spell them, found on Linux as Windows finds
# them. Sources written for the simulator name headers in any case
# (#include "OrbiterSDK.h" for Orbitersdk.h, "myvessel.H" for MyVessel.h) and
# with backslashes (#include "..\Common\Instrument.h"), which Windows' file
# system and compiler take as one file; GCC on Linux takes the case as given and
# a backslash as part of the name. varnex_add_module hands this file the
# module's sources; it reads their #include lines (and those of the headers they
# reach inside the add-on's folders) and, for each name not found with its exact
# spelling, writes a forwarding header under that very name into the module's
# generated include folder, which is on the module's include path after the
# add-on's own folders and before the kit's:
#   - the name, with / for \, is looked for where the compiler would look
#     (the including file's folder for a "..." include, then the include
#     folders), each part of the path matched without regard to case;
#   - the file found must lie inside the add-on's folders (ROOTS) or the kit's
#     include folder: a name that leads elsewhere gets no forwarding header and
#     a warning, and the compiler reports it as missing;
#   - a path that leads nowhere, or out of the add-on's folders, and ends in
#     the name of one of the kit's headers (the SDK's, where the simulator's
#     folders hold them: "..\..\include\OrbiterAPI.h") is that header;
#   - the forwarding header holds one #include of the file's absolute path, so
#     that the file's own "..." includes are looked up from its own folder;
#   - one name that leads to two files (from includers in different folders)
#     stops the build with both: a module has one generated folder.
# Names found with their exact spelling, and <...> names of the compiler's own
# headers, are left to the compiler.
#
# Run by the build before each build of the module (cmake -P, below), so that
# an include added since is resolved too. A forwarding header
# is rewritten only when its text changes, and one no longer needed is removed
# (the folder's manifest, .varnex_includes, lists what was written: Linux names
# may hold backslashes, which CMake's globbing would turn into slashes).

cmake_minimum_required(VERSION 3.20)   # run by cmake -P: the policies of this version

# The path NAME (parts split on /) under DIR, each part matched regardless of
# case; "" when there is none. Exact parts are tried first.
function(_varnex_find_case_blind dir name out)
  string(REPLACE "/" ";" parts "${name}")
  set(at "${dir}")
  foreach(part IN LISTS parts)
    if(part STREQUAL "" OR part STREQUAL ".")
      continue()
    elseif(part STREQUAL "..")
      get_filename_component(at "${at}" DIRECTORY)
      continue()
    endif()
    if(EXISTS "${at}/${part}")
      set(at "${at}/${part}")
      continue()
    endif()
    if(NOT IS_DIRECTORY "${at}")
      set(${out} "" PARENT_SCOPE)
      return()
    endif()
    string(TOLOWER "${part}" wanted)
    file(GLOB entries LIST_DIRECTORIES true RELATIVE "${at}" "${at}/*")
    set(match "")
    foreach(entry IN LISTS entries)
      string(TOLOWER "${entry}" lower)
      if(lower STREQUAL wanted)
        set(match "${entry}")
        break()
      endif()
    endforeach()
    if(match STREQUAL "")
      set(${out} "" PARENT_SCOPE)
      return()
    endif()
    set(at "${at}/${match}")
  endforeach()
  if(IS_DIRECTORY "${at}")
    set(at "")
  endif()
  set(${out} "${at}" PARENT_SCOPE)
endfunction()

# TRUE when PATH lies inside one of the folders DIRS.
function(_varnex_inside path dirs out)
  foreach(dir IN LISTS dirs)
    file(RELATIVE_PATH relative "${dir}" "${path}")
    if(NOT relative MATCHES "^\\.\\.(/|$)" AND NOT IS_ABSOLUTE "${relative}")
      set(${out} TRUE PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${out} FALSE PARENT_SCOPE)
endfunction()

# _varnex_resolve_includes(GENERATED ROOTS SEARCH SYSTEM SOURCES): the lists as
# named above; SYSTEM, the compiler's own include folders (exact names only).
function(_varnex_resolve_includes generated roots search system sources)
  set(queue "")
  foreach(source IN LISTS sources)
    get_filename_component(source "${source}" ABSOLUTE)
    list(APPEND queue "${source}")
  endforeach()
  set(seen "")
  set(names "")        # the names written, in order
  set(problems "")
  while(queue)
    list(POP_FRONT queue file)
    if(file IN_LIST seen OR NOT EXISTS "${file}" OR IS_DIRECTORY "${file}")
      continue()
    endif()
    list(APPEND seen "${file}")
    get_filename_component(here "${file}" DIRECTORY)
    file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<][^\">]+[\">]")
    foreach(line IN LISTS lines)
      if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*([\"<])([^\">]+)[\">]")
        continue()
      endif()
      set(quoted "${CMAKE_MATCH_1}")
      set(name "${CMAKE_MATCH_2}")
      set(dirs ${search})
      if(quoted STREQUAL "\"")
        list(PREPEND dirs "${here}")
      endif()
      string(FIND "${name}" "\\" backslash)
      # Found as spelt: the compiler finds it itself; an add-on's header is read on.
      set(found "")
      if(backslash EQUAL -1)
        foreach(dir IN LISTS dirs system)
          if(EXISTS "${dir}/${name}" AND NOT IS_DIRECTORY "${dir}/${name}")
            set(found "${dir}/${name}")
            break()
          endif()
        endforeach()
      endif()
      if(NOT found STREQUAL "")
        get_filename_component(found "${found}" ABSOLUTE)
        _varnex_inside("${found}" "${roots}" ours)
        if(ours)
          list(APPEND queue "${found}")
        endif()
        continue()
      endif()
      # As Windows finds it: \ a separator, each part in any case.
      string(REPLACE "\\" "/" path "${name}")
      set(target "")
      foreach(dir IN LISTS dirs)
        _varnex_find_case_blind("${dir}" "${path}" target)
        if(NOT target STREQUAL "")
          break()
        endif()
      endforeach()
      set(allowed FALSE)
      if(NOT target STREQUAL "")
        get_filename_component(target "${target}" ABSOLUTE)
        _varnex_inside("${target}" "${roots};${search}" allowed)
      endif()
      # A path to one of the SDK's headers where the simulator's folders hold
      # it ("..\..\include\OrbiterAPI.h") that leads nowhere here, or out of
      # the add-on's folders, is the kit's header of that name.
      if(NOT allowed AND path MATCHES "/")
        get_filename_component(leaf "${path}" NAME)
        foreach(dir IN LISTS search)
          _varnex_inside("${dir}" "${roots}" ours)
          if(NOT ours)
            _varnex_find_case_blind("${dir}" "${leaf}" kit)
            if(NOT kit STREQUAL "")
              get_filename_component(target "${kit}" ABSOLUTE)
              set(allowed TRUE)
              break()
            endif()
          endif()
        endforeach()
      endif()
      if(target STREQUAL "")
        continue()   # missing: the compiler says so
      endif()
      if(NOT allowed)
        message(WARNING "${file}: #include ${quoted}${name}: leads to ${target}, outside the add-on's "
                        "folders and the kit's include folder; no forwarding header is written for it")
        continue()
      endif()
      # The generated folder holds NAME as GCC looks it up: a name whose / parts
      # would leave the folder cannot be placed there.
      string(REPLACE "\\" "_" placed "${name}")   # one part to GCC; CMake's paths would split it
      get_filename_component(placed "${generated}/${placed}" ABSOLUTE)
      _varnex_inside("${placed}" "${generated}" placeable)
      if(NOT placeable OR placed STREQUAL generated)
        message(WARNING "${file}: #include ${quoted}${name}: a name that climbs out of the include folder "
                        "(with / before ..) cannot be forwarded; write it with \\ or from the add-on's root")
        continue()
      endif()
      string(MD5 key "${name}")
      if(DEFINED _target_${key})
        if(NOT _target_${key} STREQUAL target)
          list(APPEND problems "#include ${quoted}${name} leads to ${_target_${key}} (${_from_${key}}) and to ${target} (${file})")
        endif()
      else()
        set(_target_${key} "${target}")
        set(_from_${key} "${file}")
        set(_name_${key} "${name}")
        list(APPEND names "${key}")
      endif()
      _varnex_inside("${target}" "${roots}" ours)
      if(ours)
        list(APPEND queue "${target}")
      endif()
    endforeach()
  endwhile()
  if(problems)
    list(JOIN problems "\n  " text)
    message(FATAL_ERROR "one include name for two files, which one generated include folder cannot give:\n  ${text}\n"
                        "Name the files apart, or include them by a path that tells them apart.")
  endif()

  # Write what changed; remove what is no longer named.
  file(MAKE_DIRECTORY "${generated}")
  set(manifest "${generated}/.varnex_includes")
  set(written "")
  foreach(key IN LISTS names)
    set(name "${_name_${key}}")
    set(text "// ${name}: as a case-blind file system finds it (written by varnex_add_module)\n#include \"${_target_${key}}\"\n")
    set(path "${generated}/${name}")
    set(old "")
    if(EXISTS "${path}")
      file(READ "${path}" old)
    endif()
    if(NOT old STREQUAL text)
      file(WRITE "${path}" "${text}")
    endif()
    string(APPEND written "${name}\n")
  endforeach()
  if(EXISTS "${manifest}")
    file(STRINGS "${manifest}" before)
    foreach(name IN LISTS before)
      string(MD5 key "${name}")
      if(NOT key IN_LIST names)
        file(REMOVE "${generated}/${name}")
      endif()
    endforeach()
  endif()
  file(WRITE "${manifest}" "${written}")
endfunction()

# cmake -DPARAMS=FILE -P VarnexIncludes.cmake: FILE sets GENERATED, ROOTS,
# SEARCH, SYSTEM, SOURCES (relative ones under SOURCE_DIR); varnex_add_module
# writes it at generate time, when the module's include folders are known.
if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  include("${PARAMS}")
  set(sources "")
  foreach(source IN LISTS SOURCES)
    if(NOT IS_ABSOLUTE "${source}")
      set(source "${SOURCE_DIR}/${source}")
    endif()
    list(APPEND sources "${source}")
  endforeach()
  set(search "")
  foreach(dir IN LISTS SEARCH)
    if(NOT dir STREQUAL GENERATED)
      list(APPEND search "${dir}")
    endif()
  endforeach()
  _varnex_resolve_includes("${GENERATED}" "${ROOTS}" "${search}" "${SYSTEM}" "${sources}")
endif()
