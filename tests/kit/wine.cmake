# Windows side: the window tests with the shipped resources staged next to
# the test program, the test host for screenshots, and the wininfo tool.
if(NOT WIN32)
  return()
endif()

orvel_stage_resources(${CMAKE_CURRENT_BINARY_DIR}/resources TARGET kit_test_resources)
set_property(SOURCE window_test.rc APPEND PROPERTY OBJECT_DEPENDS ${ORVEL_PRODUCT_FILES})
# The client is 64-bit: the tests run in that tree; the 32-bit tree only
# compiles them.
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  orvel_wine_test(kit_window_test SOURCES window_test.cpp window_test.rc
    LIBS orvel_kit_win32 orvel_settings orvel_test_kit TIMEOUT 240)
else()
  add_executable(kit_window_test window_test.cpp window_test.rc)
  target_link_libraries(kit_window_test PRIVATE orvel_settings orvel_test_kit)
  orvel_warnings(kit_window_test)
  target_link_libraries(kit_window_test PRIVATE orvel_kit_win32 orvel::gmock orvel::gtest_main)
endif()
add_dependencies(kit_window_test kit_test_resources)

add_executable(wininfo ${PROJECT_SOURCE_DIR}/tests/tools/wininfo.cpp)
orvel_warnings(wininfo)
target_link_libraries(wininfo PRIVATE orvel_platform_portable)
set_target_properties(wininfo PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/tests/tools)

add_executable(kit_host WIN32 kit_host.cpp)
orvel_warnings(kit_host)
target_link_libraries(kit_host PRIVATE orvel_kit_win32 orvel_test_kit)
target_link_options(kit_host PRIVATE -municode)
add_dependencies(kit_host kit_test_resources)

if(NOT CMAKE_SIZEOF_VOID_P EQUAL 8)
  return()
endif()
find_package(Python3 REQUIRED COMPONENTS Interpreter)
orvel_e2e_test(kit_windows_e2e
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/windows_e2e.py
  TIMEOUT 300)
