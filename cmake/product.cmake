# The product's name, publisher and version: the one source of the programs'
# version records, their manifests, the package's version record, the
# uninstall entry and the start artwork's version (drawn by the build with
# scripts/draw_resources.py). The icon is drawn by that script too.
set(ORVEL_PRODUCT_NAME "Brisvane")
set(ORVEL_PUBLISHER "Tarnwick")
set(ORVEL_PRODUCT_VERSION "1.1.5.1" CACHE STRING "The product's version: four numbers (a published update needs a higher one)")
set(ORVEL_PRODUCT_ICON ${PROJECT_SOURCE_DIR}/client/orvelbrsvgw.ico)

# A version record holds four 16-bit numbers.
if(NOT ORVEL_PRODUCT_VERSION MATCHES "^([0-9]+)\\.([0-9]+)\\.([0-9]+)\\.([0-9]+)$")
  message(FATAL_ERROR "ORVEL_PRODUCT_VERSION '${ORVEL_PRODUCT_VERSION}' is not four numbers")
endif()
foreach(i 1 2 3 4)
  if(CMAKE_MATCH_${i} GREATER 65535)
    message(FATAL_ERROR "ORVEL_PRODUCT_VERSION '${ORVEL_PRODUCT_VERSION}': a part exceeds 65535")
  endif()
endforeach()
string(REPLACE "." "," ORVEL_PRODUCT_VERSION_COMMAS "${ORVEL_PRODUCT_VERSION}")

# build/…/generated/orvel/: product_info.h (C++ and resource scripts),
# version_info.rc (the version record every program includes), product.nsh
# (the package's), and the programs' manifests.
configure_file(${CMAKE_CURRENT_LIST_DIR}/product_info.h.in ${ORVEL_GENERATED}/orvel/product_info.h @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/version_info.rc.in ${ORVEL_GENERATED}/orvel/version_info.rc @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/product.nsh.in ${ORVEL_GENERATED}/orvel/product.nsh @ONLY)
set(ORVEL_PRODUCT_FILES ${ORVEL_GENERATED}/orvel/product_info.h ${ORVEL_GENERATED}/orvel/version_info.rc
  ${ORVEL_PRODUCT_ICON})

# orvel_program_resources(target MANIFEST file.manifest.in RC file.rc): the
# manifest made from its template beside the generated files, and the
# resource script rebuilt when it, the version or the icon change.
function(orvel_program_resources target)
  cmake_parse_arguments(R "" "MANIFEST;RC" "" ${ARGN})
  get_filename_component(name ${R_MANIFEST} NAME_WLE)
  set(manifest ${ORVEL_GENERATED}/orvel/${name})
  configure_file(${R_MANIFEST} ${manifest} @ONLY)
  target_include_directories(${target} PRIVATE ${ORVEL_GENERATED} ${ORVEL_GENERATED}/orvel)
  set_property(SOURCE ${R_RC} APPEND PROPERTY OBJECT_DEPENDS ${manifest} ${ORVEL_PRODUCT_FILES})
endfunction()
