# Shipped programs carry no debug information; it is kept in
# <tree>/symbols/<program>.debug for crash analysis, named with its CRC-32 in
# the program's .gnu_debuglink section (debuggers find it there).
set(ORVEL_SYMBOLS_DIR ${PROJECT_BINARY_DIR}/symbols)
file(MAKE_DIRECTORY ${ORVEL_SYMBOLS_DIR})  # the linker writes its maps there
if(WIN32)
  find_program(ORVEL_OBJCOPY ${ORVEL_TRIPLET}-objcopy REQUIRED)
endif()

# orvel_strip_program(target): after the link, the debug information moves
# out of the program into the symbols folder.
# The link map beside it says which archives went into the program, for the
# check that the notices cover every third-party part.
function(orvel_strip_program target)
  set(debug ${ORVEL_SYMBOLS_DIR}/$<TARGET_FILE_NAME:${target}>.debug)
  target_link_options(${target} PRIVATE "LINKER:-Map=${ORVEL_SYMBOLS_DIR}/$<TARGET_FILE_NAME:${target}>.map")
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/strip_program.sh ${ORVEL_OBJCOPY} ${PROJECT_SOURCE_DIR}
            $<TARGET_FILE:${target}> ${debug}
    VERBATIM)
endfunction()

# Neither the programs nor their symbols depend on where the tree lies or
# when it was linked: build paths are recorded under fixed names (a debugger
# maps them back, e.g. gdb's "set substitute-path /orvel/src <checkout>"),
# and the PE header carries no link time (stripped: the build's time). The
# build id in the debug directory (a CodeView record) is a hash of the linked
# file, so it too is the same for the same sources; a crash record names it
# and scripts/symbolize.sh finds the matching symbol file by it.
if(WIN32)
  add_compile_options(
    "$<$<COMPILE_LANGUAGE:C,CXX>:-ffile-prefix-map=${ORVEL_CACHE}=/orvel/cache>"
    "$<$<COMPILE_LANGUAGE:C,CXX>:-ffile-prefix-map=${PROJECT_SOURCE_DIR}=/orvel/src>"
    "$<$<COMPILE_LANGUAGE:C,CXX>:-ffile-prefix-map=${PROJECT_BINARY_DIR}=/orvel/build>")
  add_link_options(-Wl,--no-insert-timestamp -Wl,--build-id=sha1)
endif()
