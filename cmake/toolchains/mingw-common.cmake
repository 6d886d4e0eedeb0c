# Cross-build for Windows with Debian's mingw-w64 (posix threads: std::thread,
# std::mutex). Included by the per-processor toolchain files.
set(CMAKE_SYSTEM_NAME Windows)
set(ORVEL_TRIPLET ${CMAKE_SYSTEM_PROCESSOR}-w64-mingw32)
set(CMAKE_C_COMPILER ${ORVEL_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ORVEL_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${ORVEL_TRIPLET}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${ORVEL_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
# Test programs run under Wine, inside the scratch area of scripts/harness.sh.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../../scripts/wine-exec)
