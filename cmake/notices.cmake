# The third-party notices of the install folder, written from
# cmake/notices.list when the client is staged (see the list for its form).
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(ORVEL_NOTICES_FILE THIRD-PARTY-NOTICES.txt)

# orvel_stage_notices(stage cef_runtime): <stage>/THIRD-PARTY-NOTICES.txt,
# remade when the list, its generator or the engine runtime change.
function(orvel_stage_notices stage cef_runtime)
  set(out ${stage}/${ORVEL_NOTICES_FILE})
  add_custom_command(OUTPUT ${out}
    COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/cmake/make_notices.py
      --list ${PROJECT_SOURCE_DIR}/cmake/notices.list --out ${out}
      --title "${ORVEL_PRODUCT_NAME} ${ORVEL_PRODUCT_VERSION}: third-party notices"
      --cef-pak ${cef_runtime}/cef.pak --source-dir ${ORVEL_CACHE}/src
    DEPENDS ${PROJECT_SOURCE_DIR}/cmake/notices.list ${PROJECT_SOURCE_DIR}/cmake/make_notices.py
      ${cef_runtime}/cef.pak
    COMMENT "Writing ${out}" VERBATIM)
  add_custom_target(orvel_stage_notices DEPENDS ${out})
endfunction()
