# Prints every other Linux architecture the project cross-builds for, a line
# each, from its linux-<arch> preset in CMakePresets.json:
#   <arch> <GNU triple> <Debian architecture> <Debian packages it needs...>
# the packages being its cross compiler, its musl if the static program has
# one (cmake/processor-name.cmake), and its C and C++ libraries where qemu
# runs its tests with Debian's own libraries (cmake/toolchains/linux-cross.cmake).
#   cmake -P tools/architectures.cmake
cmake_minimum_required(VERSION 3.25)
set(source ${CMAKE_CURRENT_LIST_DIR}/..)
file(READ ${source}/CMakePresets.json presets)
include(${source}/cmake/processor-name.cmake)

# What the cross-build's toolchain file makes of TRIPLE: the processor and
# the emulator that runs the tests.
function(cross_build triple processor_out emulator_out)
  set(LIBRO_TARGET ${triple})
  include(${source}/cmake/toolchains/linux-cross.cmake)
  set(${processor_out} ${CMAKE_SYSTEM_PROCESSOR} PARENT_SCOPE)
  set(${emulator_out} ${CMAKE_CROSSCOMPILING_EMULATOR} PARENT_SCOPE)
endfunction()

string(JSON last LENGTH "${presets}" configurePresets)
math(EXPR last "${last} - 1")
foreach(index RANGE ${last})
  string(JSON preset GET "${presets}" configurePresets ${index} name)
  string(JSON triple ERROR_VARIABLE no_triple
         GET "${presets}" configurePresets ${index} cacheVariables LIBRO_TARGET)
  if(NOT preset MATCHES "^linux-(.+)" OR no_triple)
    continue()
  endif()
  set(arch ${CMAKE_MATCH_1})
  execute_process(COMMAND dpkg-architecture -t ${triple} -qDEB_HOST_ARCH
                  OUTPUT_VARIABLE debian OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET
                  COMMAND_ERROR_IS_FATAL ANY)
  cross_build(${triple} processor emulator)
  set(packages g++-${triple})
  processor_name(${processor} musl musl_triple)
  if(musl_triple)
    list(APPEND packages musl-dev:${debian})
  endif()
  list(FIND emulator -L root_option)
  math(EXPR root_index "${root_option} + 1")
  list(GET emulator ${root_index} emulator_root)
  if(emulator_root STREQUAL "/")
    list(APPEND packages libc6:${debian} libstdc++6:${debian})
  endif()
  list(JOIN packages " " packages)
  execute_process(COMMAND ${CMAKE_COMMAND} -E echo "${arch} ${triple} ${debian} ${packages}")
endforeach()
