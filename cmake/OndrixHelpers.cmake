# Build helpers shared by every module.

# ondrix_add_gtest(<name> MODULE <label> SOURCES ... LIBS ... [LABELS ...] [ENVIRONMENT VAR=value ...]
#                  [BROWSER])
# One GoogleTest program; each test case becomes a CTest test labelled with its module and the
# further labels, run with the environment given. BROWSER: each case starts a browser or a
# display of its own, and takes its share of the machine (ONDRIX_BROWSER_TEST_PROPERTIES).
function(ondrix_add_gtest name)
  cmake_parse_arguments(ARG "BROWSER" "MODULE" "SOURCES;LIBS;LABELS;ENVIRONMENT" ${ARGN})
  if(NOT ONDRIX_TESTS)
    return()
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} ondrix_testing GTest::gtest GTest::gtest_main
                                        GTest::gmock)
  # Listing the cases of a sanitized program on a loaded machine can take longer than the
  # default 5 s, and a listing that times out stops the whole run.
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 120
    PROPERTIES LABELS ${ARG_MODULE})
  # gtest_discover_tests drops the escapes of list values, so further labels and the
  # environment are set by a file that CTest reads after the discovered tests. Every test runs
  # strict: one that lacks a tool fails instead of skipping (platform/testing/missing_tool.h).
  # No test has a session bus: none finds the caller's desktop, and none makes libdbus fork a
  # bus launcher from a threaded, sanitized process (a child that can hang before its exec).
  set(labels ${ARG_MODULE} ${ARG_LABELS})
  set(environment ONDRIX_TESTS_STRICT=1 DBUS_SESSION_BUS_ADDRESS=disabled: ${ARG_ENVIRONMENT})
  set(share "")
  if(ARG_BROWSER)
    list(JOIN ONDRIX_BROWSER_TEST_PROPERTIES " " share)
  endif()
  set(file ${CMAKE_CURRENT_BINARY_DIR}/${name}_properties.cmake)
  file(WRITE ${file}
    "foreach(test IN LISTS ${name}_TESTS)\n"
    "  set_tests_properties(\"\${test}\" PROPERTIES LABELS [==[${labels}]==]\n"
    "                       ENVIRONMENT [==[${environment}]==] ${share})\n"
    "endforeach()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${file})
endfunction()

# ondrix_embed_resources(<target> [TABLE <name>] RESOURCES <type>:<id-or-name>=<file> ...)
# Compiles files into the target; they are found at run time with Ondrix::FindResource.
# The table is Ondrix::ModuleResources(), or Ondrix::<name>() with TABLE: a static library
# that ends up in a program with a table of its own needs a name of its own, or the linker
# would take the program's definition and silently drop the library's.
function(ondrix_embed_resources target)
  cmake_parse_arguments(ARG "" "TABLE" "RESOURCES" ${ARGN})
  if(NOT ARG_TABLE)
    set(ARG_TABLE ModuleResources)
  endif()
  if(NOT ARG_TABLE MATCHES "^[A-Za-z_][A-Za-z0-9_]*$")
    message(FATAL_ERROR "ondrix_embed_resources: bad table name '${ARG_TABLE}'")
  endif()
  set(gen_dir ${CMAKE_CURRENT_BINARY_DIR}/${target}_resources)
  set(table ${gen_dir}/resource_table.cpp)
  set(deps)
  set(args)
  foreach(entry IN LISTS ARG_RESOURCES)
    string(REGEX MATCH "^([^:]+):([^=]+)=(.+)$" _ "${entry}")
    if(NOT CMAKE_MATCH_3)
      message(FATAL_ERROR "ondrix_embed_resources: bad entry '${entry}' (type:id=file)")
    endif()
    set(file ${CMAKE_MATCH_3})
    if(NOT IS_ABSOLUTE ${file})
      set(file ${CMAKE_CURRENT_SOURCE_DIR}/${file})
    endif()
    list(APPEND deps ${file})
    list(APPEND args "${CMAKE_MATCH_1}:${CMAKE_MATCH_2}=${file}")
  endforeach()
  add_custom_command(
    OUTPUT ${table}
    COMMAND ${CMAKE_COMMAND} -DOUT=${table} -DTABLE=${ARG_TABLE} "-DENTRIES=${args}" -P
            ${CMAKE_SOURCE_DIR}/cmake/EmbedResources.cmake
    DEPENDS ${deps} ${CMAKE_SOURCE_DIR}/cmake/EmbedResources.cmake
    COMMENT "Embedding resources into ${target}"
    VERBATIM)
  target_sources(${target} PRIVATE ${table})
endfunction()

# A shared library must resolve every symbol at link time. Sanitizer builds leave the runtime's
# symbols to the executable, so the check applies to plain builds only.
function(ondrix_no_undefined target)
  if(NOT ONDRIX_SANITIZE AND NOT ONDRIX_FUZZ)
    target_link_options(${target} PRIVATE -Wl,--no-undefined)
  endif()
endfunction()

# The programs that the build runs over large data (the grammar lexicon's millions of forms)
# are built a second time, optimised and without sanitizers, when the build itself is
# sanitized or unoptimised: a sanitized debug run of them takes many minutes. Their tests
# still link and run the build's own (sanitized) libraries and programs.
if(NOT ONDRIX_FUZZ AND (ONDRIX_SANITIZE OR NOT CMAKE_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo|MinSizeRel)$"))
  set(ONDRIX_DATA_TOOL_COPIES ON)
else()
  set(ONDRIX_DATA_TOOL_COPIES OFF)
endif()

# ondrix_data_build(<target>): compiles and links the target optimised and without sanitizers.
function(ondrix_data_build target)
  target_compile_options(${target} PRIVATE -fno-sanitize=all -O2 -g0)
  target_link_options(${target} PRIVATE -fno-sanitize=all)
endfunction()

# ondrix_data_tool(<program> SOURCES ... LIBS ...)
# Names the target that the build runs as <program> for its data (global property
# ONDRIX_DATA_TOOL_<program>): a copy <program>-data in bin/data-tools of the sources and
# libraries given (built with ondrix_data_build) when ONDRIX_DATA_TOOL_COPIES, otherwise the
# program itself.
function(ondrix_data_tool program)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  if(NOT ONDRIX_DATA_TOOL_COPIES)
    set_property(GLOBAL PROPERTY ONDRIX_DATA_TOOL_${program} ${program})
    return()
  endif()
  add_executable(${program}-data ${ARG_SOURCES})
  target_link_libraries(${program}-data PRIVATE ${ARG_LIBS})
  ondrix_data_build(${program}-data)
  set_target_properties(${program}-data PROPERTIES
    OUTPUT_NAME ${program}
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin/data-tools)
  set_property(GLOBAL PROPERTY ONDRIX_DATA_TOOL_${program} ${program}-data)
endfunction()
