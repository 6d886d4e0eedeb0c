# orvel_delay_load(target dll...): the target loads these system libraries on
# first use instead of at start, each from the system folder by its full path
# (platform/win/delay_load_hook.cpp), never from beside the program.
# dlltool names its symbols after the output as given: a relative name keeps
# the build's path out of the program. Call it before the target's other
# libraries are linked, so the delay-load stubs stand before the import
# libraries that would otherwise bring the static import.
if(WIN32)
  find_program(ORVEL_DLLTOOL ${ORVEL_TRIPLET}-dlltool REQUIRED)
  find_program(ORVEL_NM ${ORVEL_TRIPLET}-nm REQUIRED)
  set(ORVEL_DELAY_DIR ${PROJECT_BINARY_DIR}/delay_imports)
  file(MAKE_DIRECTORY ${ORVEL_DELAY_DIR})
endif()

function(orvel_delay_load target)
  set(script ${PROJECT_SOURCE_DIR}/cmake/delay_imports.cmake)
  set(strip_underscore OFF)
  if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    set(strip_underscore ON)  # i686 C names carry a leading "_"
  endif()
  foreach(dll ${ARGN})
    set(def ${ORVEL_DELAY_DIR}/${dll}.def)
    set(lib ${ORVEL_DELAY_DIR}/lib${dll}_delay.a)
    set(keep ${ORVEL_DELAY_DIR}/${dll}_keep.ld)
    if(NOT TARGET orvel_delay_${dll})
      execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=lib${dll}.a
        OUTPUT_VARIABLE import_lib OUTPUT_STRIP_TRAILING_WHITESPACE)
      add_custom_command(OUTPUT ${lib} ${keep}
        COMMAND ${CMAKE_COMMAND} -DNM=${ORVEL_NM} -DIMPORT_LIB=${import_lib} -DDLL=${dll}.dll
                -DSTRIP_UNDERSCORE=${strip_underscore} -DOUT=${def} -P ${script}
        COMMAND ${ORVEL_DLLTOOL} -k --input-def ${def} --dllname ${dll}.dll
                --output-delaylib lib${dll}_delay.a
        COMMAND ${CMAKE_COMMAND} -DNM=${ORVEL_NM} -DIMPORT_LIB=${lib} -DKEEP=${keep} -P ${script}
        DEPENDS ${script} ${import_lib}
        WORKING_DIRECTORY ${ORVEL_DELAY_DIR})
      add_custom_target(orvel_delay_${dll} DEPENDS ${lib} ${keep})
    endif()
    add_dependencies(${target} orvel_delay_${dll})
    # The script, first, keeps the stubs (delay_imports.cmake).
    target_link_libraries(${target} PRIVATE ${keep} ${lib})
  endforeach()
  target_link_libraries(${target} PRIVATE orvel_delay_load_hook)
endfunction()
