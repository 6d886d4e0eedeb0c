# Windows side: the window tests with the shipped resources staged next to
# the test program, the test host for screenshots, and the wininfo tool.
if(NOT WIN32)
  return()
endif()

orvel_stage_resources(${CMAKE_CURRENT_BINARY_DIR}/resources TARGET kit_test_resources)
orvel_wine_test(kit_window_test SOURCES window_test.cpp LIBS orvel_kit TIMEOUT 240)
add_dependencies(kit_window_test kit_test_resources)

add_executable(wininfo ${PROJECT_SOURCE_DIR}/tests/tools/wininfo.cpp)
orvel_warnings(wininfo)
set_target_properties(wininfo PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/tests/tools)
