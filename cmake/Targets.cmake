# Settings every target of ours takes: warnings and the sanitizer of the build.
function(vantorin_target_settings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow)
  if(VANTORIN_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  if(VANTORIN_SANITIZE STREQUAL "address")
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
    # GCC 12's flow analysis reports false "maybe uninitialized" warnings in
    # instrumented standard-library code (std::function inside std::regex).
    target_compile_options(${target} PRIVATE -Wno-maybe-uninitialized)
  elseif(VANTORIN_SANITIZE STREQUAL "thread")
    target_compile_options(${target} PRIVATE -fsanitize=thread -fno-omit-frame-pointer)
    target_link_options(${target} PRIVATE -fsanitize=thread)
    target_compile_options(${target} PRIVATE -Wno-maybe-uninitialized)
  endif()
endfunction()

# A GoogleTest program of ours; its cases are registered with ctest one by one.
function(vantorin_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main)
  # The tests' shared helpers: "tests/support/...", "tests/<suite>/...".
  vantorin_export_folder(${name} tests)
  vantorin_target_settings(${name})
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
    DISCOVERY_TIMEOUT 60)
  # Labels are set by a script that ctest runs after the discovered tests are
  # known: handed through the discovery's PROPERTIES, a list of several labels
  # would lose all but the first.
  if(ARG_LABELS)
    set(script ${CMAKE_CURRENT_BINARY_DIR}/${name}_labels.cmake)
    file(WRITE ${script}
      "foreach(test IN LISTS ${name}_TESTS)\n"
      "  set_tests_properties(\"\${test}\" PROPERTIES LABELS \"${ARG_LABELS}\")\n"
      "endforeach()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${script})
  endif()
endfunction()

# Lets a target, and what links it, include "<folder>/..." from one source
# folder and no other: the include directory holds only a link to that folder.
# A library thus cannot include the headers of a layer above it, or of one it
# does not link, and every file still spells includes as "platform/gui.hpp".
function(vantorin_export_folder target folder)
  set(dir ${CMAKE_BINARY_DIR}/include/${folder})
  set(link ${dir}/${folder})
  if(IS_SYMLINK ${link})
    file(READ_SYMLINK ${link} linked)
  endif()
  if(NOT linked STREQUAL "${PROJECT_SOURCE_DIR}/${folder}")
    file(MAKE_DIRECTORY ${dir})
    file(REMOVE ${link})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${link} SYMBOLIC)
  endif()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${dir})
  else()
    target_include_directories(${target} PUBLIC ${dir})
  endif()
endfunction()
