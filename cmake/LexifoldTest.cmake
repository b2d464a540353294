# lexifold_add_test(NAME SOURCES a.cpp b.cpp [GUI] [STORE] [PACKAGES] [LIBS ...])
# One QtTest executable per area; GUI tests run on the offscreen platform. Each program also
# runs on its own, outside ctest: what it needs is compiled in, not taken from ctest's environment.
# A STORE test runs twice: on SQLite files (NAME) and on a throwaway PostgreSQL server
# (NAME_postgresql, LEXIFOLD_TEST_STORE=postgresql; tests/TestStore.h).
# A PACKAGES test runs on files Debian packages ship, fetched once into the build tree
# (tests/DebianPackage.h).
function(lexifold_add_test name)
  cmake_parse_arguments(ARG "GUI;STORE;PACKAGES" "" "SOURCES;LIBS" ${ARGN})
  set(sources ${ARG_SOURCES})
  if(ARG_GUI)
    list(APPEND sources ${PROJECT_SOURCE_DIR}/tests/OffscreenByDefault.cpp)
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE lexifold_core Qt6::Test ${ARG_LIBS})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(${name} PRIVATE LEXIFOLD_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  if(ARG_GUI)
    target_link_libraries(${name} PRIVATE Qt6::Widgets)
  endif()
  if(ARG_PACKAGES)
    target_compile_definitions(${name} PRIVATE FETCH_PACKAGE="${PROJECT_SOURCE_DIR}/tests/fetch_debian_package.sh"
                                               FIXTURES_DIR="${CMAKE_BINARY_DIR}/fixtures")
  endif()
  add_test(NAME ${name} COMMAND ${name})
  # The tests read the English texts, whatever the machine's language.
  set(env "QT_QPA_PLATFORM=offscreen;LANGUAGE=en")
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}" TIMEOUT 600)
  if(ARG_STORE)
    add_test(NAME ${name}_postgresql COMMAND ${name})
    set_tests_properties(${name}_postgresql PROPERTIES ENVIRONMENT "${env};LEXIFOLD_TEST_STORE=postgresql" TIMEOUT 600)
  endif()
endfunction()
