# Helpers that keep each folder's CMakeLists.txt short.

# pellora_library(<name> [DEPS <targets>...] [QT])
# Builds every .cpp file of the current folder (recursively) into the static library
# pellora_<name>. Headers are included by their path from the source root, e.g.
# #include "platform/core/RecordTable.h".
function(pellora_library name)
  cmake_parse_arguments(ARG "QT" "" "DEPS;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(pattern IN LISTS ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${pattern}")
  endforeach()
  if(NOT sources)
    # Headers only so far.
    add_library(pellora_${name} INTERFACE)
    target_include_directories(pellora_${name} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(pellora_${name} INTERFACE ${ARG_DEPS})
    return()
  endif()
  add_library(pellora_${name} STATIC ${sources})
  target_include_directories(pellora_${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(pellora_${name} PUBLIC ${ARG_DEPS})
  if(ARG_QT)
    set_target_properties(pellora_${name} PROPERTIES AUTOMOC ON)
  endif()
endfunction()

# pellora_test(<name> DEPS <targets>... [EXCLUDE <regex>...] [QT])
# Builds every .cpp file of the current test folder (except those matching EXCLUDE, such as the
# sources of helper programs) into one GoogleTest executable test_<name> and registers its tests
# with CTest. PELLORA_TEST_OUTPUT names a folder in the build tree where tests may leave files
# (screenshots) for people to look at.
function(pellora_test name)
  cmake_parse_arguments(ARG "QT" "" "DEPS;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(pattern IN LISTS ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${pattern}")
  endforeach()
  if(NOT sources)
    return()
  endif()
  add_executable(test_${name} ${sources})
  target_include_directories(test_${name} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(test_${name} PRIVATE ${ARG_DEPS} GTest::gmock GTest::gtest_main)
  target_compile_definitions(test_${name} PRIVATE
    PELLORA_FIXTURES="${CMAKE_SOURCE_DIR}/tests/fixtures"
    PELLORA_TEST_OUTPUT="${CMAKE_CURRENT_BINARY_DIR}")
  if(ARG_QT)
    set_target_properties(test_${name} PROPERTIES AUTOMOC ON)
  endif()
  gtest_discover_tests(test_${name}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()

# pellora_help_pages(<target> <folder>)
# Copies the HTML pages of <folder> into the "help" folder beside the executable <target> (made in the
# current folder), where the program's help looks for them; a page that changed is copied again at the
# next build of the target.
function(pellora_help_pages target folder)
  file(GLOB pages CONFIGURE_DEPENDS ${folder}/*.html)
  set(copies "")
  foreach(page IN LISTS pages)
    get_filename_component(name ${page} NAME)
    set(copy ${CMAKE_CURRENT_BINARY_DIR}/help/${name})
    add_custom_command(OUTPUT ${copy}
      COMMAND ${CMAKE_COMMAND} -E copy_if_different ${page} ${copy}
      DEPENDS ${page} VERBATIM)
    list(APPEND copies ${copy})
  endforeach()
  add_custom_target(${target}_help DEPENDS ${copies})
  add_dependencies(${target} ${target}_help)
endfunction()
