# Writes OUT, a C++ source holding the inspector page's files as byte arrays,
# from LIST (link/web/files.txt: "ADDRESS FILE" a line; FILE relative to WEB,
# or for node_modules/... to NPM). Run with cmake -P.
file(STRINGS ${LIST} lines REGEX "^[^#]")
set(arrays "")
set(table "")
set(n 0)
foreach(line ${lines})
  string(REGEX MATCH "^([^ ]+) +(.+)$" matched "${line}")
  if(NOT matched)
    message(FATAL_ERROR "${LIST}: not ADDRESS FILE: ${line}")
  endif()
  set(address ${CMAKE_MATCH_1})
  set(file ${CMAKE_MATCH_2})
  if(file MATCHES "^node_modules/")
    set(path ${NPM}/${file})
  else()
    set(path ${WEB}/${file})
  endif()
  if(NOT EXISTS ${path})
    message(FATAL_ERROR "${LIST}: ${path} is missing")
  endif()
  if(file MATCHES "\\.html$")
    set(type "text/html; charset=utf-8")
  elseif(file MATCHES "\\.js$")
    set(type "text/javascript; charset=utf-8")
  elseif(file MATCHES "\\.css$")
    set(type "text/css; charset=utf-8")
  elseif(file MATCHES "\\.svg$")
    set(type "image/svg+xml")
  elseif(file MATCHES "\\.png$")
    set(type "image/png")
  elseif(file MATCHES "\\.json$")
    set(type "application/json; charset=utf-8")
  else()
    set(type "application/octet-stream")
  endif()
  file(READ ${path} hex HEX)
  string(LENGTH "${hex}" digits)
  math(EXPR size "${digits} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(REGEX REPLACE "((0x..,){32})" "\\1\n" bytes "${bytes}")
  string(APPEND arrays "const unsigned char kFile${n}[] = {\n${bytes}0};\n")
  string(APPEND table "    {\"${address}\", \"${type}\", kFile${n}, ${size}},\n")
  math(EXPR n "${n} + 1")
endforeach()
file(WRITE ${OUT}.part "// Made by cmake/embed_page.cmake from link/web/files.txt; not to be edited.
#include \"link_page.h\"

namespace vlink {

namespace {
${arrays}}  // namespace

const PageFile kPageFiles[] = {
${table}};
const std::size_t kPageFileCount = ${n};

}  // namespace vlink
")
file(RENAME ${OUT}.part ${OUT})
