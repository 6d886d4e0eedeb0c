# Build rules shared by every folder of the project.

# The project's own code: warnings are errors. Third-party code is never
# compiled with these flags (its headers come in as SYSTEM includes).
function(orvel_warnings target)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Werror -Wshadow -Wnon-virtual-dtor -Wno-missing-field-initializers
    $<$<COMPILE_LANGUAGE:CXX>:-Wold-style-cast>)
endfunction()

if(ORVEL_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

if(ORVEL_FUZZ)
  # Coverage for everything the fuzz programs link; the driver is added per program.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

if(WIN32)
  # Unicode Win32 throughout; the C/C++ runtime linked in, so no mingw DLL ships.
  add_compile_definitions(UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601)
  add_link_options(-static -static-libgcc -static-libstdc++)
endif()

# A portable unit: no <windows.h>, built in every tree, unit-tested natively.
function(orvel_portable_library name)
  add_library(${name} STATIC ${ARGN})
  orvel_warnings(${name})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
endfunction()

# Test programs include the project's headers from its root and may take
# compile definitions (DEFINES).
function(orvel_test_program name)
  cmake_parse_arguments(T "" "" "SOURCES;DEFINES" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  orvel_warnings(${name})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_definitions(${name} PRIVATE ${T_DEFINES})
endfunction()

# orvel_unit_test(name SOURCES ... LIBS ... [DEFINES ...]): native gtest
# program, label "unit".
function(orvel_unit_test name)
  if(WIN32 OR ORVEL_FUZZ)
    return()
  endif()
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;DEFINES" ${ARGN})
  orvel_test_program(${name} SOURCES ${T_SOURCES} DEFINES ${T_DEFINES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gmock GTest::gtest_main)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES LABELS unit)
endfunction()

# orvel_wine_test(name SOURCES ... LIBS ... [DEFINES ...] [TIMEOUT s]): a Windows
# gtest program run under Wine (the emulator of the toolchain file), label "wine".
function(orvel_wine_test name)
  if(NOT WIN32)
    return()
  endif()
  cmake_parse_arguments(T "" "TIMEOUT" "SOURCES;LIBS;DEFINES" ${ARGN})
  orvel_test_program(${name} SOURCES ${T_SOURCES} DEFINES ${T_DEFINES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} orvel::gmock orvel::gtest_main)
  add_test(NAME ${name} COMMAND ${name})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  set_tests_properties(${name} PROPERTIES LABELS wine TIMEOUT ${T_TIMEOUT})
endfunction()

# What every Python test has in its ENVIRONMENT: the harness package
# (tests/lib/orvel) on the import path, and no byte code in the source tree.
set(ORVEL_PYTHON_ENV "PYTHONPATH=${PROJECT_SOURCE_DIR}/tests/lib;PYTHONDONTWRITEBYTECODE=1")

# orvel_e2e_test(name COMMAND ... [TIMEOUT s] [DEPENDS targets]): a black-box test
# of the real programs under Wine + Xvfb, label "e2e". ORVEL_BUILD_DIR and
# ORVEL_ROOT reach the script through its environment.
function(orvel_e2e_test name)
  if(NOT WIN32)
    return()
  endif()
  cmake_parse_arguments(T "" "TIMEOUT" "COMMAND" ${ARGN})
  add_test(NAME ${name} COMMAND ${T_COMMAND})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 600)
  endif()
  set_tests_properties(${name} PROPERTIES LABELS e2e TIMEOUT ${T_TIMEOUT}
    ENVIRONMENT "ORVEL_BUILD_DIR=${PROJECT_BINARY_DIR};ORVEL_ROOT=${PROJECT_SOURCE_DIR};${ORVEL_PYTHON_ENV}")
endfunction()

# orvel_fuzz_target(name SOURCES ... LIBS ... [SECONDS n]): libFuzzer program
# (fuzz tree only) with a short run as a test, labels "unit;fuzz".
function(orvel_fuzz_target name)
  if(NOT ORVEL_FUZZ)
    return()
  endif()
  cmake_parse_arguments(T "" "SECONDS" "SOURCES;LIBS" ${ARGN})
  if(NOT T_SECONDS)
    set(T_SECONDS 20)
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(${name} PRIVATE ${T_LIBS})
  add_test(NAME ${name} COMMAND ${name} -max_total_time=${T_SECONDS} -timeout=10 -rss_limit_mb=2048)
  set_tests_properties(${name} PROPERTIES LABELS "unit;fuzz")
endfunction()
