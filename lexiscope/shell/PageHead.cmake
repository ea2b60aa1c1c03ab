# Writes one page of ours: the shared head (lexiscope/pages/page_head.html) in place of the
# source's first line,
#   <!--page-head title="<title>" scripts="<the page's own scripts, in load order>"-->
# then the rest of the source as it is. Every page so has the same Content-Security-Policy,
# stylesheet and libraries: jQuery, Autosize where dict.translator.js sizes its input with it,
# then DOMPurify. Run at build time as
#   cmake -DPAGE=<source> -DHEAD=<page_head.html> -DOUT=<page> -P PageHead.cmake
cmake_minimum_required(VERSION 3.25)

foreach(variable PAGE HEAD OUT)
  if(NOT ${variable})
    message(FATAL_ERROR "PageHead.cmake: ${variable} is not set")
  endif()
endforeach()

file(READ "${PAGE}" page)
string(FIND "${page}" "\n" line_end)
if(line_end EQUAL -1)
  set(line_end 0)
endif()
string(SUBSTRING "${page}" 0 ${line_end} marker)
# Titles are plain text and script names plain file names: nothing here needs escaping.
if(NOT marker MATCHES "^<!--page-head title=\"([^\"<>&]+)\" scripts=\"([A-Za-z0-9._ -]+)\"-->$")
  message(FATAL_ERROR "${PAGE}: the first line is not <!--page-head title=\"...\" scripts=\"...\"-->")
endif()
set(PAGE_TITLE "${CMAKE_MATCH_1}")
string(REPLACE " " ";" own_scripts "${CMAKE_MATCH_2}")

set(scripts jquery-1.10.1.min.js)
if("dict.translator.js" IN_LIST own_scripts)
  list(APPEND scripts jquery.autosize-min.js)
endif()
list(APPEND scripts purify.min.js ${own_scripts})
list(TRANSFORM scripts REPLACE "^(.+)$" "<script src=\"\\1\"></script>")
list(JOIN scripts "\n" PAGE_SCRIPTS)

file(READ "${HEAD}" head)
string(CONFIGURE "${head}" head @ONLY)
math(EXPR rest_start "${line_end} + 1")
string(SUBSTRING "${page}" ${rest_start} -1 rest)
file(WRITE "${OUT}" "${head}${rest}")
