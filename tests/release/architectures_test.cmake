# The architectures that tools/architectures.cmake (ARCHITECTURES) lists are
# those of the linux-<arch> presets of CMakePresets.json (PRESETS), with
# their triples, each with the Debian packages it needs: its cross compiler,
# the musl of its static program wherever Debian has one (all but riscv64),
# and for i686, whose tests qemu runs with Debian's own i386 libraries,
# those libraries.
#   cmake -DARCHITECTURES=<file> -DPRESETS=<file> -P architectures_test.cmake
set(needed
    "i686 i686-linux-gnu i386 g++-i686-linux-gnu libc6:i386 libstdc++6:i386 musl-dev:i386"
    "aarch64 aarch64-linux-gnu arm64 g++-aarch64-linux-gnu musl-dev:arm64"
    "armhf arm-linux-gnueabihf armhf g++-arm-linux-gnueabihf musl-dev:armhf"
    "s390x s390x-linux-gnu s390x g++-s390x-linux-gnu musl-dev:s390x"
    "ppc64el powerpc64le-linux-gnu ppc64el g++-powerpc64le-linux-gnu musl-dev:ppc64el"
    "riscv64 riscv64-linux-gnu riscv64 g++-riscv64-linux-gnu")

execute_process(COMMAND ${CMAKE_COMMAND} -P ${ARCHITECTURES} OUTPUT_VARIABLE listing
                OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
string(REPLACE "\n" ";" listing "${listing}")
set(failures "")
set(listed "")
foreach(line IN LISTS listing)
  string(REGEX MATCHALL "[^ ]+" fields "${line}")
  list(SUBLIST fields 0 3 architecture)
  list(SUBLIST fields 3 -1 packages)
  list(SORT packages)
  list(JOIN architecture " " architecture)
  list(JOIN packages " " packages)
  string(REGEX MATCH "^[^ ]+ [^ ]+" preset "${architecture}")
  list(APPEND listed "${preset}")
  set(wanted ${needed})
  list(FILTER wanted INCLUDE REGEX "^${architecture} ")
  list(TRANSFORM wanted REPLACE "^${architecture} " "")
  string(REPLACE " " ";" wanted "${wanted}")
  list(SORT wanted)
  list(JOIN wanted " " wanted)
  if(NOT wanted)
    string(APPEND failures "\n  ${architecture} is listed, and not needed")
  elseif(NOT packages STREQUAL wanted)
    string(APPEND failures "\n  ${architecture}: ${packages}\n    where it needs ${wanted}")
  endif()
endforeach()
foreach(line IN LISTS needed)
  string(REGEX MATCH "^[^ ]+ [^ ]+ [^ ]+" architecture "${line}")
  if(NOT listing MATCHES "(^|;)${architecture} ")
    string(APPEND failures "\n  ${architecture} is not listed")
  endif()
endforeach()

# The presets' architectures, "<arch> <triple>", each as it is listed.
file(READ ${PRESETS} presets)
string(JSON last LENGTH "${presets}" configurePresets)
math(EXPR last "${last} - 1")
set(in_presets "")
foreach(index RANGE ${last})
  string(JSON name GET "${presets}" configurePresets ${index} name)
  string(JSON triple ERROR_VARIABLE no_triple
         GET "${presets}" configurePresets ${index} cacheVariables LIBRO_TARGET)
  if(name MATCHES "^linux-(.+)" AND NOT no_triple)
    list(APPEND in_presets "${CMAKE_MATCH_1} ${triple}")
  endif()
endforeach()
list(SORT in_presets)
list(SORT listed)
if(NOT in_presets STREQUAL listed)
  string(APPEND failures "\n  the presets give ${in_presets}\n    where the table has ${listed}")
endif()

if(failures)
  message(FATAL_ERROR "tools/architectures.cmake:${failures}")
endif()
