# Fails when a C++ file below DIR includes a header from one of the folders in FORBIDDEN
# (a ;-list of paths relative to the source root): keeps the lower rooms of the program from
# reaching up into the ones built on them.
#   cmake -DDIR=<folder> -DFORBIDDEN=<path;...> -P CheckIncludes.cmake
file(GLOB_RECURSE sources "${DIR}/*.cpp" "${DIR}/*.h")
set(offences "")
foreach(source IN LISTS sources)
  file(STRINGS "${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
  foreach(line IN LISTS includes)
    foreach(folder IN LISTS FORBIDDEN)
      string(FIND "${line}" "${folder}/" at)
      if(NOT at EQUAL -1)
        string(APPEND offences "  ${source}: ${line}\n")
      endif()
    endforeach()
  endforeach()
endforeach()
if(offences)
  message(FATAL_ERROR "${DIR} includes what it must not (${FORBIDDEN}):\n${offences}")
endif()
