# The client's rules that need no Windows, built in every tree.
orvel_portable_library(orvel_client_rules
  access_address.cpp
  game_title.cpp
  load_failure_rules.cpp
  navigation_policy.cpp
  posted_strings.cpp
  start_rules.cpp
  system_browser_address.cpp)
target_link_libraries(orvel_client_rules PUBLIC orvel_settings orvel_platform_portable)

if(WIN32)
  # Win32 glue that needs neither the kit nor the engine.
  add_library(orvel_client_win32 STATIC settings_file.cpp single_client.cpp)
  orvel_warnings(orvel_client_win32)
  target_link_libraries(orvel_client_win32 PUBLIC orvel_client_rules orvel_platform_win32 shlwapi)
endif()

# The program orvelbrsvgw (win64 and win32 trees) and, in the win64 tree, its
# staged folder <build>/stage: the program, the engine's runtime files in
# cef/ and the window resources in resources/.
# What the engine loads: library, resource packs, ICU and V8 data, the ANGLE
# libraries for WebGL, and the two locales the client can meet (others fall
# back to en-US). No sandbox helper: the sandbox is off. The client checks
# for each before it starts the engine, whose own check of a missing data
# file ends the process after a long wait and without a word.
set(cef_files libcef.dll cef.pak cef_100_percent.pak cef_200_percent.pak
  cef_extensions.pak devtools_resources.pak icudtl.dat natives_blob.bin
  snapshot_blob.bin d3dcompiler_47.dll libEGL.dll libGLESv2.dll
  locales/en-US.pak locales/zh-CN.pak)
set(ORVEL_RUNTIME_FILE_LIST "")
foreach(f ${cef_files})
  string(REPLACE "/" "\\\\" f "${f}")
  string(APPEND ORVEL_RUNTIME_FILE_LIST "    L\"${f}\",\n")
endforeach()
file(CONFIGURE OUTPUT ${ORVEL_GENERATED}/orvel/runtime_files.h CONTENT [[
// Written by the build: the engine runtime files staged in "cef".
#pragma once

namespace settings {

inline constexpr const wchar_t* kRuntimeFiles[] = {
@ORVEL_RUNTIME_FILE_LIST@};

}  // namespace settings
]] @ONLY)

if(WIN32)
  enable_language(RC)
  add_executable(orvelbrsvgw WIN32
    basic_form.cpp
    browser_hooks.cpp
    cef_form.cpp
    cef_game_form.cpp
    load_recovery.cpp
    main.cpp
    main_thread.cpp
    page_messages.cpp
    session_end.cpp
    system_browser_handoff.cpp
    window_messages.cpp
    orvelbrsvgw.rc)
  orvel_warnings(orvelbrsvgw)
  orvel_ship_program(orvelbrsvgw)
  target_link_options(orvelbrsvgw PRIVATE -municode)
  target_link_libraries(orvelbrsvgw PRIVATE orvel_client_win32 orvel_browser_win32 orvel_kit_win32 orvel_settings
    ole32 shell32 shlwapi)
  # The engine's sub-processes run this program too and never draw with GDI+:
  # it is loaded at its first call, in the browser process only, and from the
  # system folder (the program's folder is the player's, gdiplus no known DLL
  # before Windows 10). The other imports stay: the engine library imports
  # them itself in every process.
  orvel_delay_load(orvelbrsvgw gdiplus)
  orvel_program_resources(orvelbrsvgw MANIFEST ${CMAKE_CURRENT_SOURCE_DIR}/orvelbrsvgw.manifest.in
    RC orvelbrsvgw.rc)

  if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    set(ORVEL_CEF_RUNTIME ${ORVEL_CACHE}/cef-3.2454.1344)
    if(NOT EXISTS ${ORVEL_CEF_RUNTIME}/.done)
      message(FATAL_ERROR "The CEF runtime is missing in ${ORVEL_CEF_RUNTIME}: "
        "fetch it with scripts/setup-cef.sh (scripts/setup.sh does it with the rest)")
    endif()
    set(ORVEL_STAGE ${PROJECT_BINARY_DIR}/stage)
    # Every program file among the engine's is signed by the publisher too:
    # Windows shows and checks the publisher of each library a program loads.
    set(cef_copies)
    foreach(f ${cef_files})
      list(APPEND cef_copies COMMAND ${CMAKE_COMMAND} -E copy
        ${ORVEL_CEF_RUNTIME}/${f} ${ORVEL_STAGE}/cef/${f})
      file(READ ${ORVEL_CEF_RUNTIME}/${f} magic LIMIT 2 HEX)
      if(magic STREQUAL "4d5a")
        list(APPEND cef_copies COMMAND ${ORVEL_SIGN} ${ORVEL_STAGE}/cef/${f})
      endif()
    endforeach()
    add_custom_command(OUTPUT ${ORVEL_STAGE}/cef/.staged
      COMMAND ${CMAKE_COMMAND} -E make_directory ${ORVEL_STAGE}/cef/locales
      ${cef_copies}
      COMMAND ${CMAKE_COMMAND} -E touch ${ORVEL_STAGE}/cef/.staged
      DEPENDS ${ORVEL_SIGNING_STAMP} orvel_test_certificate
      COMMENT "Staging and signing the engine runtime in ${ORVEL_STAGE}/cef" VERBATIM)
    orvel_stage_resources(${ORVEL_STAGE}/resources TARGET orvel_client_stage_resources)
    add_custom_target(orvel_client_stage ALL
      COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:orvelbrsvgw>
        ${ORVEL_STAGE}/orvelbrsvgw.exe
      COMMAND ${CMAKE_COMMAND} -E copy_if_different ${ORVEL_STAGE_SETTINGS}
        ${ORVEL_STAGE}/${ORVEL_STAGE_SETTINGS_NAME}
      DEPENDS orvelbrsvgw ${ORVEL_STAGE}/cef/.staged orvel_client_stage_resources
      COMMENT "Staging orvelbrsvgw.exe in ${ORVEL_STAGE}")
  endif()
endif()
