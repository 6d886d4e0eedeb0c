# The client's rules that need no Windows, built in every tree.
orvel_portable_library(orvel_client_rules
  access_address.cpp
  game_title.cpp
  navigation_policy.cpp
  program_paths.cpp
  system_browser_address.cpp)
target_link_libraries(orvel_client_rules PUBLIC orvel_settings)
target_sources(orvel_client_rules PRIVATE process_role.cpp)

if(WIN32)
  # Win32 glue that needs neither the kit nor the engine.
  add_library(orvel_client_win STATIC settings_file.cpp single_client.cpp text_conversion.cpp)
  orvel_warnings(orvel_client_win)
  target_link_libraries(orvel_client_win PUBLIC orvel_client_rules shlwapi)
endif()
