# cmake -DNM=<nm> -DIMPORT_LIB=<lib*.a> -DDLL=<name.dll> -DSTRIP_UNDERSCORE=<ON|OFF> -DOUT=<def>
#       -P delay_imports.cmake
#   A module definition of every function the toolchain's import library
#   offers, so a delay-load library covers whatever the code calls now or
#   later (a call it missed would bring the static import back).
# cmake -DNM=<nm> -DIMPORT_LIB=<lib*_delay.a> -DKEEP=<ld script> -P delay_imports.cmake
#   A linker script that keeps every stub of that delay-load library: GNU ld
#   drops the stub of a function called only through its import pointer (as
#   the headers' dllimport calls are), leaving that pointer null (binutils
#   bug 14339).
cmake_minimum_required(VERSION 3.20)
execute_process(COMMAND ${NM} ${IMPORT_LIB} OUTPUT_VARIABLE symbols RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "${NM} ${IMPORT_LIB} failed")
endif()
string(REPLACE "\n" ";" lines "${symbols}")
set(thunks)
set(pointers)
foreach(line IN LISTS lines)
  if(line MATCHES " T (.+)$")
    list(APPEND thunks "${CMAKE_MATCH_1}")
  elseif(line MATCHES " I __imp_(.+)$")
    list(APPEND pointers "${CMAKE_MATCH_1}")
  endif()
endforeach()
# Functions only: a thunk and its import pointer; data has no thunk.
set(text "LIBRARY ${DLL}\nEXPORTS\n")
set(keep "EXTERN(\n")
function(write_if_changed file content)
  file(WRITE ${file}.tmp "${content}")
  file(COPY_FILE ${file}.tmp ${file} ONLY_IF_DIFFERENT)
  file(REMOVE ${file}.tmp)
endfunction()
list(REMOVE_DUPLICATES thunks)
list(SORT thunks)
foreach(name IN LISTS thunks)
  if(NOT name IN_LIST pointers)
    continue()
  endif()
  string(APPEND keep "  \"${name}\"\n")
  if(STRIP_UNDERSCORE)
    string(REGEX REPLACE "^_" "" name "${name}")
  endif()
  string(APPEND text "${name}\n")
endforeach()
string(APPEND keep ")\n")
if(KEEP)
  write_if_changed(${KEEP} "${keep}")
else()
  write_if_changed(${OUT} "${text}")
endif()
