# The client's rules that need no Windows, built in every tree.
orvel_portable_library(orvel_client_rules
  access_address.cpp
  game_title.cpp
  navigation_policy.cpp
  program_paths.cpp
  system_browser_address.cpp)
target_link_libraries(orvel_client_rules PUBLIC orvel_settings)
