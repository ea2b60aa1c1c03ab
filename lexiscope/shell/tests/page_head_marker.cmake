# Runs PageHead.cmake from checkouts at paths of many lengths (symbolic links to SOURCE in a
# temporary folder of its own): a page without its head marker fails with the reason and
# writes nothing, a page with it is written. CMake wraps its error text at a width that counts
# the paths in it, so the reason is looked for with the white space folded.
#   cmake -DSOURCE=<checkout> -P page_head_marker.cmake
cmake_minimum_required(VERSION 3.25)

if(NOT SOURCE)
  message(FATAL_ERROR "page_head_marker.cmake: SOURCE is not set")
endif()

# Short enough that the shortest rows fit: /tmp/XXXXXX is 11 characters.
execute_process(COMMAND mktemp -d /tmp/XXXXXX OUTPUT_VARIABLE base RESULT_VARIABLE made
                OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT made EQUAL 0)
  message(FATAL_ERROR "cannot make a temporary folder in /tmp")
endif()

set(good_page "${base}/good.html")
file(WRITE "${good_page}" "<!--page-head title=\"Good\" scripts=\"dict.view.js\"-->\n<body></body>\n")
set(reason "the first line is not <!--page-head")
set(failures "")

# Every length from the shortest that fits to 90, with the wrapping widths in between.
string(LENGTH "${base}/" shortest)
math(EXPR shortest "${shortest} + 1")
set(lengths "")
foreach(length RANGE ${shortest} 90)
  list(APPEND lengths ${length})
endforeach()

# The checkout as it is first, then the links.
foreach(length IN ITEMS as-it-is ${lengths})
  if(length STREQUAL "as-it-is")
    set(checkout "${SOURCE}")
  else()
    string(LENGTH "${base}/" used)
    math(EXPR name_length "${length} - ${used}")
    string(REPEAT "c" ${name_length} name)
    set(checkout "${base}/${name}")
    file(CREATE_LINK "${SOURCE}" "${checkout}" SYMBOLIC)
  endif()
  set(out "${base}/out-${length}.html")
  set(script "${checkout}/lexiscope/shell/PageHead.cmake")
  set(head "${checkout}/lexiscope/pages/page_head.html")

  execute_process(
    COMMAND ${CMAKE_COMMAND} -DPAGE=${checkout}/lexiscope/pages/dict.main.css -DHEAD=${head}
            -DOUT=${out} -P ${script}
    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  string(REGEX REPLACE "[ \t\r\n]+" " " folded "${output}")
  string(FIND "${folded}" "${reason}" at)
  if(status EQUAL 0 OR at EQUAL -1 OR EXISTS "${out}")
    string(APPEND failures "checkout path ${checkout} (${length}): status "
                           "${status}, output:\n${output}\n")
  endif()

  execute_process(
    COMMAND ${CMAKE_COMMAND} -DPAGE=${good_page} -DHEAD=${head} -DOUT=${out} -P ${script}
    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT status EQUAL 0 OR NOT EXISTS "${out}")
    string(APPEND failures "checkout path ${checkout} (${length}), a good page: status "
                           "${status}, output:\n${output}\n")
  endif()
  file(REMOVE "${out}")
  if(NOT checkout STREQUAL SOURCE)
    file(REMOVE "${checkout}")
  endif()
endforeach()

file(REMOVE_RECURSE "${base}")
if(failures)
  message(FATAL_ERROR "${failures}")
endif()
list(LENGTH lengths rows)
message(STATUS "${rows} checkout path lengths from ${shortest} to 90")
