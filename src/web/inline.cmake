# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the page's shell self-contained: in IN, each
#   <link rel="stylesheet" href="NAME">     becomes <style>...</style>
#   <script src="NAME"></script>            becomes <script>...</script>
# with the file NAME (beside IN) inside; the result is written to OUT.
# Only these exact forms are replaced. Run as cmake -DIN=... -DOUT=... -P inline.cmake
get_filename_component(dir ${IN} DIRECTORY)
file(READ ${IN} page)

# Replace every tag matching re, whose first group is the file's name, by
# open + the file + close.
function(inline re open close)
  string(REGEX MATCHALL "${re}" tags "${page}")
  foreach(tag IN LISTS tags)
    string(REGEX REPLACE "${re}" "\\1" name "${tag}")
    if(NOT EXISTS ${dir}/${name})
      message(FATAL_ERROR "${IN} names ${name}, which is not there")
    endif()
    file(READ ${dir}/${name} body)
    string(REPLACE "${tag}" "${open}\n${body}${close}" page "${page}")
  endforeach()
  set(page "${page}" PARENT_SCOPE)
endfunction()

inline("<link rel=\"stylesheet\" href=\"([^\":/]+)\">" "<style>" "</style>")
inline("<script src=\"([^\":/]+)\"></script>" "<script>" "</script>")
file(WRITE ${OUT} "${page}")
