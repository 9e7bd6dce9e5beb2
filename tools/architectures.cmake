# Prints every other Linux architecture the project cross-builds for, as the
# table of cmake/processor-name.cmake gives them, a line each:
#   <arch> <GNU triple> <Debian architecture> <Debian packages it needs...>
#   cmake -P tools/architectures.cmake
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/../cmake/processor-name.cmake)
foreach(line IN LISTS processor_names)
  string(REGEX MATCHALL "[^ ]+" fields "${line}")
  list(GET fields 0 preset)
  list(GET fields 1 triple)
  list(GET fields 5 musl)
  list(GET fields 6 libraries)
  if(NOT preset MATCHES "^linux-(.+)")
    continue()
  endif()
  set(arch ${CMAKE_MATCH_1})
  execute_process(COMMAND dpkg-architecture -t ${triple} -qDEB_HOST_ARCH
                  OUTPUT_VARIABLE debian OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET
                  COMMAND_ERROR_IS_FATAL ANY)
  # Its cross compiler, the musl of its static program, and the libraries
  # qemu runs its tests with where they are Debian's own.
  set(packages g++-${triple})
  if(NOT musl STREQUAL "-")
    list(APPEND packages musl-dev:${debian})
  endif()
  if(libraries STREQUAL "debian")
    list(APPEND packages libc6:${debian} libstdc++6:${debian})
  endif()
  list(JOIN packages " " packages)
  execute_process(COMMAND ${CMAKE_COMMAND} -E echo "${arch} ${triple} ${debian} ${packages}")
endforeach()
