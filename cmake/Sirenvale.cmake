# Helpers that keep every folder's CMakeLists.txt a few lines long.

add_library(sv_warnings INTERFACE)
target_compile_options(sv_warnings INTERFACE -Wall -Wextra -Wpedantic)
if(SV_WERROR)
  target_compile_options(sv_warnings INTERFACE -Werror)
endif()

# sv_library(NAME SOURCES ... [DEPS public deps] [PRIVATE_DEPS private deps])
# Headers are included from src/, e.g. "platform/core/GameObject.h".
function(sv_library name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${name} STATIC ${A_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${A_DEPS} PRIVATE ${A_PRIVATE_DEPS} sv_warnings)
endfunction()

# sv_test(NAME SOURCES ... DEPS ...): a GoogleTest program registered with CTest.
function(sv_test name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${A_DEPS} GTest::gtest GTest::gmock GTest::gtest_main sv_warnings)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endfunction()

# sv_bench(NAME SOURCES ... DEPS ...): a Google Benchmark program (not run by CTest).
function(sv_bench name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_DEPS} benchmark::benchmark benchmark::benchmark_main sv_warnings)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/bench)
endfunction()
