# Writes the package's file list (NSIS) from a staged client folder.
# cmake -DSTAGE=<dir> -DSELECT=engine|all -DOUT=<files.nsh> -P list_package_files.cmake
# SELECT=engine takes from cef/ only the files the engine loads.
if(NOT EXISTS "${STAGE}/orvelbrsvgw.exe")
  message(FATAL_ERROR "The client is not staged: ${STAGE}/orvelbrsvgw.exe is missing. "
    "Build the win64 tree first (scripts/build.sh win64 win32).")
endif()
set(engine_files
  libcef.dll cef.pak cef_100_percent.pak cef_200_percent.pak cef_extensions.pak
  devtools_resources.pak icudtl.dat natives_blob.bin snapshot_blob.bin
  d3dcompiler_47.dll libEGL.dll libGLESv2.dll locales/en-US.pak locales/zh-CN.pak)

set(files orvelbrsvgw.exe)
# The third-party notices beside the client; a test stage may go without.
if(EXISTS "${STAGE}/THIRD-PARTY-NOTICES.txt")
  list(APPEND files THIRD-PARTY-NOTICES.txt)
elseif(SELECT STREQUAL "engine")
  message(FATAL_ERROR "The staged client lacks THIRD-PARTY-NOTICES.txt (in ${STAGE}).")
endif()
if(SELECT STREQUAL "engine")
  foreach(f ${engine_files})
    if(NOT EXISTS "${STAGE}/cef/${f}")
      message(FATAL_ERROR "The staged engine folder lacks cef/${f} (in ${STAGE}).")
    endif()
    list(APPEND files cef/${f})
  endforeach()
  file(GLOB_RECURSE rest RELATIVE "${STAGE}" "${STAGE}/resources/*")
else()
  file(GLOB_RECURSE rest RELATIVE "${STAGE}" "${STAGE}/cef/*" "${STAGE}/resources/*")
endif()
list(SORT rest)
list(APPEND files ${rest})

set(text "; Generated from ${STAGE}\n")
set(stamp "")
set(listed "")
set(placed 0)
set(last_folder "")
foreach(f ${files})
  get_filename_component(name "${f}" NAME)
  get_filename_component(dir "${f}" DIRECTORY)
  string(REPLACE "/" "\\" dir "${dir}")
  set(folder "$INSTDIR")
  if(dir)
    set(folder "$INSTDIR\\${dir}")
  endif()
  if(NOT folder STREQUAL last_folder)
    string(APPEND text "SetOutPath \"${folder}\"\n")
    set(last_folder "${folder}")
  endif()
  string(APPEND text "!insertmacro PlaceFile \"${folder}\" \"${STAGE}/${f}\" \"${name}\"\n")
  file(TIMESTAMP "${STAGE}/${f}" when "%Y%m%d%H%M%S")
  file(SIZE "${STAGE}/${f}" size)
  string(APPEND stamp "${f} ${size} ${when}\n")
  file(SHA256 "${STAGE}/${f}" hash)
  string(REPLACE "/" "\\" windows_path "${f}")
  string(APPEND listed "${size} ${hash} ${windows_path}\n")
  # Whole 4 KiB clusters, as the disk takes them.
  math(EXPR placed "${placed} + (${size} + 4095) / 4096 * 4096")
endforeach()
# What the package places, for the installer's check of the disk.
get_filename_component(out_dir "${OUT}" DIRECTORY)
file(WRITE "${out_dir}/placed_size.h.new"
  "// Generated: bytes the package places.\n#define ORVEL_PACKAGE_PLACED_BYTES ${placed}L\n")
execute_process(COMMAND ${CMAKE_COMMAND} -E copy_if_different "${out_dir}/placed_size.h.new"
  "${out_dir}/placed_size.h")
# What the package places, for the installer's check of its work.
file(WRITE "${out_dir}/package_files.txt.new" "${listed}")
execute_process(COMMAND ${CMAKE_COMMAND} -E copy_if_different "${out_dir}/package_files.txt.new"
  "${out_dir}/package_files.txt")
# Rewritten only on change, so makensis runs again only then.
file(WRITE "${OUT}.new" "${text}")
file(WRITE "${OUT}.stamp.new" "${stamp}")
execute_process(COMMAND ${CMAKE_COMMAND} -E copy_if_different "${OUT}.new" "${OUT}")
execute_process(COMMAND ${CMAKE_COMMAND} -E copy_if_different "${OUT}.stamp.new" "${OUT}.stamp")
