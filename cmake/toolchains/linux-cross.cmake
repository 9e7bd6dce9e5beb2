# Cross-builds the program for another Debian architecture with Debian's
# cross compiler for LIBRO_TARGET, a GNU triple such as aarch64-linux-gnu;
# the tests run under qemu-user.
if(NOT LIBRO_TARGET)
  message(FATAL_ERROR "Set LIBRO_TARGET to the target's GNU triple, such as aarch64-linux-gnu")
endif()
# try_compile projects read this file again, and need the triple too.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES LIBRO_TARGET)

set(CMAKE_SYSTEM_NAME Linux)
string(REGEX REPLACE "-.*" "" CMAKE_SYSTEM_PROCESSOR ${LIBRO_TARGET})
set(CMAKE_C_COMPILER ${LIBRO_TARGET}-gcc)
set(CMAKE_CXX_COMPILER ${LIBRO_TARGET}-g++)

set(CMAKE_FIND_ROOT_PATH /usr/${LIBRO_TARGET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

include(${CMAKE_CURRENT_LIST_DIR}/../processor-name.cmake)
processor_name(${CMAKE_SYSTEM_PROCESSOR} qemu qemu_cpu)
processor_name(${CMAKE_SYSTEM_PROCESSOR} libraries libraries)
set(emulator_root /usr/${LIBRO_TARGET})
if(libraries STREQUAL "debian")
  set(emulator_root /)
endif()
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-${qemu_cpu} -L ${emulator_root})
