# GoogleTest from Debian's source copy, built with the cross compiler.
set(ZARV_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest source tree")
set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
add_subdirectory(${ZARV_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

# zarv_add_test(NAME SOURCES a.cpp b.cpp LIBS x y [TIMEOUT s] [LABELS l] [DISPLAY]
#               [GTEST_FILTER -pattern] [SPLIT n])
# One console test program, run by ctest through Wine. DISPLAY marks a test
# that shows windows and reads the screen back (label "display"): such a
# test runs through scripts/display-run, on an X display, a Wine prefix and
# server and a view of the build tree of its own, so that display tests run
# side by side and nothing one does reaches another.
#
# SPLIT n: a long program runs as several ctest entries, NAME/Suite (or
# NAME/Suite.2, ... for a suite of more than n cases, n to an entry, in the
# order of the sources; NAME/Suite.Case for an entry of one case), each a program of its own with a --gtest_filter,
# so that the cases run side by side and no entry sets the pace. The cases
# are read from the sources' TEST, TEST_F and TEST_P lines; a last entry,
# NAME/others, runs every case that no other entry names, so that a case the
# list misses (a new suite before CMake runs again, a case made by a macro)
# still runs. TIMEOUT is then each entry's.
#
# The entries of a test: zarv_test_entries(NAME var); properties for all of
# them: zarv_set_test_properties(NAME PROPERTIES ...).
function(zarv_add_test name)
  cmake_parse_arguments(T "DISPLAY" "TIMEOUT;GTEST_FILTER;SPLIT" "SOURCES;LIBS;LABELS" ${ARGN})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 60)
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest_main)

  # The filters of the entries: one, or one per group of cases and the rest.
  set(entries ${name})
  set(filters "${T_GTEST_FILTER}")
  if(NOT T_GTEST_FILTER)
    set(filters "*")
  endif()
  if(T_SPLIT)
    set(negative "")
    if(T_GTEST_FILTER)
      if(NOT T_GTEST_FILTER MATCHES "^-")
        message(FATAL_ERROR "zarv_add_test(${name}): SPLIT takes a negative GTEST_FILTER only")
      endif()
      string(SUBSTRING "${T_GTEST_FILTER}" 1 -1 negative)
    endif()
    _zarv_gtest_cases(cases ${T_SOURCES})
    set(entries "")
    set(filters "")
    set(named "")
    set(suites "")
    foreach(c IN LISTS cases)
      string(REPLACE "." ";" parts "${c}")
      list(GET parts 0 suite)
      if(NOT suite IN_LIST suites)
        list(APPEND suites ${suite})
        set(cases_${suite} "")
      endif()
      list(APPEND cases_${suite} ${c})
    endforeach()
    foreach(suite IN LISTS suites)
      list(LENGTH cases_${suite} count)
      set(chunk 0)
      set(index 0)
      set(group "")
      foreach(c IN LISTS cases_${suite})
        list(APPEND group ${c})
        math(EXPR index "${index} + 1")
        list(LENGTH group size)
        if(size EQUAL T_SPLIT OR index EQUAL count)
          math(EXPR chunk "${chunk} + 1")
          if(count GREATER T_SPLIT AND size EQUAL 1)
            set(entry ${name}/${group})
          elseif(count GREATER T_SPLIT)
            set(entry ${name}/${suite}.${chunk})
          else()
            set(entry ${name}/${suite})
          endif()
          # TEST_P cases are named Prefix/Suite.Case/Parameter.
          set(patterns "")
          foreach(g IN LISTS group)
            list(APPEND patterns ${g} */${g}/*)
          endforeach()
          list(JOIN patterns ":" positive)
          if(negative)
            list(APPEND filters "${positive}-${negative}")
          else()
            list(APPEND filters "${positive}")
          endif()
          list(APPEND entries ${entry})
          list(APPEND named ${patterns})
          set(group "")
        endif()
      endforeach()
    endforeach()
    list(JOIN named ":" named)
    if(negative)
      set(named "${negative}:${named}")
    endif()
    list(APPEND entries ${name}/others)
    list(APPEND filters "-${named}")
    # A new case in these sources lists itself at the next build.
    foreach(s IN LISTS T_SOURCES)
      if(s MATCHES "_test\\.cpp$")
        set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${s})
      endif()
    endforeach()
  endif()

  set(i 0)
  foreach(entry IN LISTS entries)
    list(GET filters ${i} filter)
    math(EXPR i "${i} + 1")
    set(args --gtest_color=no)
    if(NOT filter STREQUAL "*")
      list(APPEND args --gtest_filter=${filter})
    endif()
    if(T_DISPLAY)
      # display-run ends the test itself a little before ctest would, so
      # that it can still take down the display and the server it started.
      add_test(NAME ${entry} COMMAND ${ZARV_SCRIPTS}/display-run ${ZARV_ARCH} ${T_TIMEOUT}
               $<TARGET_FILE:${name}> ${args})
      math(EXPR limit "${T_TIMEOUT} + 30")
      set_tests_properties(${entry} PROPERTIES TIMEOUT ${limit})
    else()
      add_test(NAME ${entry} COMMAND ${name} ${args})
      set_tests_properties(${entry} PROPERTIES TIMEOUT ${T_TIMEOUT})
    endif()
  endforeach()
  set(labels ${T_LABELS})
  if(T_DISPLAY)
    list(APPEND labels display)
  endif()
  if(labels)
    set_tests_properties(${entries} PROPERTIES LABELS "${labels}")
  endif()
  set_property(GLOBAL PROPERTY ZARV_TEST_ENTRIES_${name} ${entries})
endfunction()

# The ctest entries of test NAME.
function(zarv_test_entries name var)
  get_property(entries GLOBAL PROPERTY ZARV_TEST_ENTRIES_${name})
  set(${var} ${entries} PARENT_SCOPE)
endfunction()

# set_tests_properties on every entry of test NAME.
function(zarv_set_test_properties name)
  zarv_test_entries(${name} entries)
  set_tests_properties(${entries} ${ARGN})
endfunction()

# The cases the sources define, as Suite.Case, in the order they appear.
function(_zarv_gtest_cases var)
  set(cases "")
  foreach(s IN LISTS ARGN)
    if(NOT s MATCHES "_test\\.cpp$")
      continue()
    endif()
    file(STRINGS ${CMAKE_CURRENT_SOURCE_DIR}/${s} lines REGEX "^[ \t]*TEST(_F|_P)?[ \t]*\\(")
    foreach(line IN LISTS lines)
      if(line MATCHES "^[ \t]*TEST(_F|_P)?[ \t]*\\([ \t]*([A-Za-z0-9_]+)[ \t]*,[ \t]*([A-Za-z0-9_]+)")
        list(APPEND cases ${CMAKE_MATCH_2}.${CMAKE_MATCH_3})
      endif()
    endforeach()
  endforeach()
  set(${var} ${cases} PARENT_SCOPE)
endfunction()
