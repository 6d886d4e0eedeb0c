# orvel_kit_rules: the portable rules (descriptions, value syntaxes, classes,
# layout, hit testing, language file, tasks); built and unit-tested natively.
orvel_portable_library(orvel_kit_rules
  base/task_queue.cpp
  base/thread_manager.cpp
  core/align.cpp
  core/description.cpp
  core/hit_test.cpp
  core/image_string.cpp
  core/lang_file.cpp
  core/layout.cpp
  core/message_rules.cpp
  core/values.cpp)
target_link_libraries(orvel_kit_rules PUBLIC orvel_platform_portable orvel::pugixml)
if(NOT WIN32)
  find_package(Threads REQUIRED)
  target_link_libraries(orvel_kit_rules PUBLIC Threads::Threads)
endif()

# orvel_kit_win32: windows, controls and painting on Win32 + GDI+.
if(WIN32)
  add_library(orvel_kit_win32 STATIC
    base/framework_thread.cpp
    base/message_guard.cpp
    base/message_loop.cpp
    comp/shadow_window.cpp
    comp/shadow_wnd_base.cpp
    comp/toast.cpp
    ui/box.cpp
    ui/builder.cpp
    ui/button.cpp
    ui/control.cpp
    ui/global_manager.cpp
    ui/label.cpp
    ui/render.cpp
    ui/rich_edit.cpp
    ui/window.cpp
    ui/window_frame.cpp
    ui/window_impl_base.cpp
    ui/window_input.cpp
    ui/window_paint.cpp)
  orvel_warnings(orvel_kit_win32)
  target_include_directories(orvel_kit_win32 PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(orvel_kit_win32 PUBLIC orvel_kit_rules orvel_platform_win32 gdiplus comctl32 gdi32 user32 ole32)
endif()

# The start artwork shows the product version: drawn for this tree's, so a
# version change needs no picture redrawn by hand.
set(ORVEL_ARTWORK ${ORVEL_GENERATED}/artwork/main1.png CACHE INTERNAL "")
add_custom_command(OUTPUT ${ORVEL_ARTWORK}
  COMMAND ${PROJECT_SOURCE_DIR}/scripts/draw_resources.py --artwork ${ORVEL_ARTWORK}
    ${ORVEL_PRODUCT_VERSION}
  DEPENDS ${PROJECT_SOURCE_DIR}/scripts/draw_resources.py ${PROJECT_SOURCE_DIR}/cmake/product.cmake
  COMMENT "Drawing the start artwork for version ${ORVEL_PRODUCT_VERSION}" VERBATIM)
add_custom_target(orvel_artwork DEPENDS ${ORVEL_ARTWORK})

# orvel_stage_resources(<dest> [TARGET name]): a target (default
# "orvel_stage_resources", built by default) that copies the client's window
# descriptions, language file and pictures, and the drawn artwork, to <dest>
# (…/resources).
set(ORVEL_RESOURCES_DIR ${PROJECT_SOURCE_DIR}/client/resources CACHE INTERNAL "")
function(orvel_stage_resources dest)
  cmake_parse_arguments(S "" "TARGET" "" ${ARGN})
  if(NOT S_TARGET)
    set(S_TARGET orvel_stage_resources)
  endif()
  file(GLOB_RECURSE files CONFIGURE_DEPENDS ${ORVEL_RESOURCES_DIR}/*)
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${S_TARGET}.stamp)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${dest}
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${ORVEL_RESOURCES_DIR} ${dest}
    COMMAND ${CMAKE_COMMAND} -E copy ${ORVEL_ARTWORK} ${dest}/themes/default/cef/main1.png
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${files} ${ORVEL_ARTWORK}
    COMMENT "Staging window resources in ${dest}")
  add_custom_target(${S_TARGET} ALL DEPENDS ${stamp})
  add_dependencies(${S_TARGET} orvel_artwork)
endfunction()
