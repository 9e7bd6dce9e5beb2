# The architectures are the lines of the table in cmake/processor-name.cmake
# (TABLE): each linux-<arch> line needs its configure, build, test and
# workflow presets of that name in CMakePresets.json (PRESETS), the configure
# preset giving LIBRO_TARGET the line's triple, and no such preset is without
# its line. Given tools/architectures.cmake (ARCHITECTURES), also that it
# lists every line of the table, with the Debian packages the line's columns
# ask for: its cross compiler, the musl of its static program where the line
# names one, and where qemu runs its tests with Debian's own libraries, those.
#   cmake -DTABLE=<file> -DPRESETS=<file> [-DARCHITECTURES=<file>] -P architectures_test.cmake
cmake_minimum_required(VERSION 3.25)
include(${TABLE})
set(failures "")

# The table's architectures, "<arch> <triple>", and each line's columns.
set(in_table "")
foreach(line IN LISTS processor_names)
  string(REGEX MATCHALL "[^ ]+" fields "${line}")
  list(GET fields 0 preset)
  list(GET fields 1 triple)
  if(preset MATCHES "^linux-(.+)")
    list(APPEND in_table "${CMAKE_MATCH_1} ${triple}")
    list(GET fields 5 musl_${CMAKE_MATCH_1})
    list(GET fields 6 libraries_${CMAKE_MATCH_1})
  endif()
endforeach()

# The presets' architectures, and the names of each kind of preset.
file(READ ${PRESETS} presets)
set(in_presets "")
foreach(kind configurePresets buildPresets testPresets workflowPresets)
  set(${kind} "")
  string(JSON count LENGTH "${presets}" ${kind})
  math(EXPR last "${count} - 1")
  foreach(index RANGE ${last})
    string(JSON name GET "${presets}" ${kind} ${index} name)
    list(APPEND ${kind} ${name})
    string(JSON triple ERROR_VARIABLE no_triple
           GET "${presets}" ${kind} ${index} cacheVariables LIBRO_TARGET)
    if(kind STREQUAL "configurePresets" AND name MATCHES "^linux-(.+)" AND NOT no_triple)
      list(APPEND in_presets "${CMAKE_MATCH_1} ${triple}")
    endif()
  endforeach()
endforeach()

foreach(architecture IN LISTS in_presets)
  if(NOT architecture IN_LIST in_table)
    string(APPEND failures "\n  ${PRESETS}: the preset of \"${architecture}\" has no line "
                           "in the table of ${TABLE}")
  endif()
endforeach()
foreach(architecture IN LISTS in_table)
  string(REPLACE " " ";" pair "${architecture}")
  list(GET pair 0 arch)
  list(GET pair 1 triple)
  if(NOT architecture IN_LIST in_presets)
    string(APPEND failures "\n  ${TABLE}: the line of \"${architecture}\" has no configure "
                           "preset linux-${arch} with LIBRO_TARGET ${triple} in ${PRESETS}")
  endif()
  foreach(kind buildPresets testPresets workflowPresets)
    if(NOT "linux-${arch}" IN_LIST ${kind})
      string(APPEND failures "\n  ${TABLE}: the line of \"${architecture}\" has no preset "
                             "linux-${arch} in ${PRESETS}'s ${kind}")
    endif()
  endforeach()
endforeach()

if(DEFINED ARCHITECTURES)
  execute_process(COMMAND ${CMAKE_COMMAND} -P ${ARCHITECTURES} OUTPUT_VARIABLE listing
                  OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  string(REPLACE "\n" ";" listing "${listing}")
  set(listed "")
  foreach(line IN LISTS listing)
    string(REGEX MATCHALL "[^ ]+" fields "${line}")
    list(GET fields 0 arch)
    list(GET fields 1 triple)
    list(GET fields 2 debian)
    list(SUBLIST fields 3 -1 packages)
    list(APPEND listed "${arch} ${triple}")
    set(wanted g++-${triple})
    if(NOT musl_${arch} STREQUAL "-")
      list(APPEND wanted musl-dev:${debian})
    endif()
    if(libraries_${arch} STREQUAL "debian")
      list(APPEND wanted libc6:${debian} libstdc++6:${debian})
    endif()
    list(SORT packages)
    list(SORT wanted)
    list(JOIN packages " " packages)
    list(JOIN wanted " " wanted)
    if(NOT packages STREQUAL wanted)
      string(APPEND failures "\n  ${ARCHITECTURES} lists for ${arch} ${packages}\n"
                             "    where the line of ${TABLE} asks for ${wanted}")
    endif()
  endforeach()
  list(SORT listed)
  list(SORT in_table)
  list(JOIN listed ", " listed)
  list(JOIN in_table ", " in_table)
  if(NOT listed STREQUAL in_table)
    string(APPEND failures "\n  ${ARCHITECTURES} lists ${listed}\n"
                           "    where the table of ${TABLE} has ${in_table}")
  endif()
endif()

if(failures)
  message(FATAL_ERROR "The architectures:${failures}")
endif()
