# The build settings a client is made with, as lines "name = value": the
# win64 tree stages them beside the client, and the win32 tree packs that
# stage only when they equal its own (a release client packed by a demo
# installer would ship the demo's hosts).
set(ORVEL_STAGE_SETTINGS ${ORVEL_GENERATED}/orvel/stage_settings.txt)
set(ORVEL_STAGE_SETTINGS_NAME build-settings.txt)
set(_release OFF)
if(ORVEL_RELEASE)
  set(_release ON)
endif()
file(READ ${ORVEL_GENERATED}/orvel/client_settings.h _client_settings)
file(WRITE ${ORVEL_STAGE_SETTINGS}.new "version = ${ORVEL_PRODUCT_VERSION}\nrelease = ${_release}\n")
file(APPEND ${ORVEL_STAGE_SETTINGS}.new "${_client_settings}")
execute_process(COMMAND ${CMAKE_COMMAND} -E copy_if_different ${ORVEL_STAGE_SETTINGS}.new ${ORVEL_STAGE_SETTINGS})
