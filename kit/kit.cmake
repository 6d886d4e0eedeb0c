# Headers first; the libraries' sources follow.
add_library(orvel_kit INTERFACE)
target_include_directories(orvel_kit INTERFACE ${PROJECT_SOURCE_DIR})
