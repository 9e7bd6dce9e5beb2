# The static program (build/static/libro), which runs on any Linux of its
# processor, its tarball build/libro-<version>-linux-<arch>.tar.gz (target
# `static-tarball`), and their checks. The RPM packs the same program.

include(cmake/processor-name.cmake)
processor_name(${CMAKE_SYSTEM_PROCESSOR} musl musl_triple)

# musl wherever there is one for the processor: the program is under a tenth
# of glibc's size, quicker to start, and always a static PIE.
if(musl_triple)
  # Found, not assumed, so that CMake's switches (CMAKE_IGNORE_PATH) apply:
  # in Debian's multiarch folders, or where musl's own compiler wrapper,
  # musl-gcc, puts them (Fedora and Arch keep them elsewhere). The commands
  # it would run for a C file, printed and not run (-###), give the headers'
  # folder as their first -isystem and the libraries' as their first -L.
  set(musl_places /usr/lib/${musl_triple})
  set(musl_headers /usr/include/${musl_triple})
  if(NOT CMAKE_CROSSCOMPILING)
    find_program(LIBRO_MUSL_GCC musl-gcc DOC "musl's compiler wrapper, which says where musl is")
    if(LIBRO_MUSL_GCC)
      execute_process(COMMAND ${LIBRO_MUSL_GCC} "-###" -x c /dev/null -o /dev/null
                      OUTPUT_VARIABLE wrapper_commands ERROR_VARIABLE wrapper_commands)
      if(wrapper_commands MATCHES " -L *([^ \n]+)")
        set(lib "${CMAKE_MATCH_1}")
        if(wrapper_commands MATCHES " -isystem +([^ \n]+)")
          list(APPEND musl_places "${lib}")
          list(APPEND musl_headers "${CMAKE_MATCH_1}")
        endif()
      endif()
    endif()
  endif()
  find_file(LIBRO_MUSL_LIBC libc.a PATHS ${musl_places} NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH
            DOC "musl's C library, which the static program links in")
  get_filename_component(musl_lib "${LIBRO_MUSL_LIBC}" DIRECTORY)
  list(FIND musl_places "${musl_lib}" musl_place)
  if(NOT LIBRO_MUSL_LIBC)
    # Debian's musl-tools brings musl-dev, the headers and libraries, and musl-gcc.
    set(packages musl-tools)
    if(CMAKE_CROSSCOMPILING)
      string(CONCAT packages "musl-dev:${DEB_ARCH}, after dpkg --add-architecture ${DEB_ARCH} "
                             "and apt-get update")
    endif()
    set(not_found "musl, for the static program, not found in /usr/lib/${musl_triple} nor by "
                  "musl-gcc (on Debian, as root: apt-get install ${packages})")
    # CI has everything, and runs every test: there a build without the
    # static program's would pass unseen.
    if("$ENV{CI}" STREQUAL "true")
      missing_dependency(${not_found} ", or configure with -DLIBRO_STATIC=OFF")
    else()
      string(JOIN "" not_found ${not_found})
      message(STATUS "Left out, with ${not_found}: the static program, its tarball, its RPM "
                     "and their tests")
    endif()
    return()
  endif()
  list(GET musl_headers ${musl_place} musl_include)
  # Debian gives no C++ compiler for musl: the target's g++ compiles against
  # the C++ headers (the program uses templates of them, nothing compiled),
  # then musl's in place of glibc's. libstdc++'s headers ask glibc's version;
  # musl is no glibc of any version.
  set(musl_compile -nostdinc)
  foreach(dir IN LISTS CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES)
    if(dir MATCHES "/c\\+\\+/|/gcc(-cross)?/.*/include$")
      list(APPEND musl_compile "SHELL:-isystem ${dir}")
    endif()
  endforeach()
  list(APPEND musl_compile "SHELL:-isystem ${musl_include}"
       "-D__GLIBC_PREREQ(major,minor)=0")
  # musl's long double on 64-bit POWER is a double; glibc's, the compiler's
  # default, is 128 bits wide.
  if(CMAKE_SYSTEM_PROCESSOR STREQUAL "powerpc64le")
    list(APPEND musl_compile -mlong-double-64)
  endif()

endif()

# Debian's hardening flags apply as to the dynamic program (musl has no
# checked calls to fortify). A static PIE is made of position-independent
# objects, even where the build makes no others.
set_target_properties(libro_core PROPERTIES POSITION_INDEPENDENT_CODE ON)
add_executable(libro-static src/main.cpp)
set_target_properties(libro-static PROPERTIES OUTPUT_NAME libro RUNTIME_OUTPUT_DIRECTORY static
                                              POSITION_INDEPENDENT_CODE ON)
target_compile_options(libro-static PRIVATE ${without_cxx_runtime})

if(musl_triple)
  get_target_property(core_sources libro_core SOURCES)
  list(REMOVE_ITEM core_sources src/standard_streams.cpp)
  add_library(libro_core_musl STATIC ${core_sources})
  target_include_directories(libro_core_musl PUBLIC src)
  target_compile_options(libro_core_musl PUBLIC ${musl_compile} PRIVATE ${without_cxx_runtime})
  set_target_properties(libro_core_musl PROPERTIES POSITION_INDEPENDENT_CODE ON)
  # The 128 KiB of stream buffers, linked after the C library: the linker
  # lays out .bss in the order of its input, so musl's variables come first,
  # on the page that the program's data starts on, which every run touches,
  # and not on a page of their own past the buffers. Data alone, so without
  # link-time optimization, whose output goes where the first optimized
  # object was, before the C library.
  add_library(libro_streams_musl STATIC src/standard_streams.cpp)
  target_include_directories(libro_streams_musl PRIVATE src)
  target_compile_options(libro_streams_musl PRIVATE ${musl_compile})
  set_target_properties(libro_streams_musl PROPERTIES POSITION_INDEPENDENT_CODE ON
                                                      INTERPROCEDURAL_OPTIMIZATION OFF)

  # musl's start files for a static PIE (rcrt1.o relocates the program
  # itself), and its C library, in place of the compiler's defaults. GCC 12
  # links a static PIE on ARM as a dynamic program, naming glibc's loader;
  # the linker is told what -static-pie tells it on the other processors.
  foreach(file crtbeginS.o crtendS.o libgcc.a)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${file}
                    OUTPUT_VARIABLE gcc_${file} OUTPUT_STRIP_TRAILING_WHITESPACE
                    COMMAND_ERROR_IS_FATAL ANY)
  endforeach()
  set(static_link_options -nostdlib -Wl,--no-dynamic-linker,-z,text ${musl_lib}/rcrt1.o
                          ${musl_lib}/crti.o ${gcc_crtbeginS.o})
  set(static_libraries ${musl_lib}/libc.a ${gcc_libgcc.a})
  set(static_end_files ${gcc_crtendS.o} ${musl_lib}/crtn.o)
  set(static_core libro_core_musl AFTER_C_LIBRARY libro_streams_musl)
  set(static_link -static-pie)
else()
  # glibc's (riscv64: Debian 12 has no musl there), from the very objects of
  # the dynamic program.
  set(static_link_options "")
  set(static_libraries "")
  set(static_end_files "")
  set(static_core libro_core)
  set(musl_compile "")
  # A static PIE where glibc has its start file (rcrt1.o, which relocates
  # the program itself), at a fixed address where it has not (Debian 12's
  # riscv64 glibc).
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=rcrt1.o OUTPUT_VARIABLE rcrt1
                  OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  if(IS_ABSOLUTE "${rcrt1}")
    set(static_link -static-pie)
  else()
    set(static_link -static)
  endif()
endif()

# link_static(<target> <library>... [AFTER_C_LIBRARY <library>...]): links a
# program as the static one is, with the libraries before the C library, or
# after it; the bench's floor, a program of no code of its own, is linked by
# it with none (and compiled with ${musl_compile}, as libro_core_musl's users
# are).
function(link_static target)
  cmake_parse_arguments(PARSE_ARGV 1 link "" "" AFTER_C_LIBRARY)
  target_link_options(${target} PRIVATE ${static_link_options})
  # Last on the line: the -pie that CMake gives every position-independent
  # program would otherwise undo it.
  target_link_libraries(${target} PRIVATE ${link_UNPARSED_ARGUMENTS} ${static_libraries}
                        ${link_AFTER_C_LIBRARY} ${static_end_files} ${static_link})
endfunction()
link_static(libro-static ${static_core})

include(cmake/processor-name.cmake)
processor_name(${CMAKE_SYSTEM_PROCESSOR} tarball LIBRO_STATIC_ARCH)
set(static_name libro-${PROJECT_VERSION}-linux-${LIBRO_STATIC_ARCH})
set(static_tarball ${CMAKE_CURRENT_BINARY_DIR}/${static_name}.tar.gz)
configure_file(${CMAKE_CURRENT_LIST_DIR}/README.in static-README @ONLY)
add_custom_command(
  OUTPUT ${static_tarball}
  COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:libro-static> -DSTRIP=${CMAKE_STRIP}
          -DBINARY_DIR=${CMAKE_CURRENT_BINARY_DIR} -DSOURCE_DIR=${CMAKE_CURRENT_SOURCE_DIR}
          -DSTAGE=${CMAKE_CURRENT_BINARY_DIR}/static-stage -DNAME=${static_name}
          -DOUTPUT=${static_tarball} -DEPOCH=${LIBRO_RELEASE_EPOCH}
          -P ${CMAKE_CURRENT_LIST_DIR}/make-tarball.cmake
  DEPENDS libro-static ${CMAKE_CURRENT_BINARY_DIR}/man/libro.1
          ${CMAKE_CURRENT_BINARY_DIR}/man/it/libro.1 ${CMAKE_CURRENT_BINARY_DIR}/static-README
          LICENSE ${CMAKE_CURRENT_LIST_DIR}/make-tarball.cmake ${CMAKE_CURRENT_LIST_DIR}/contents
          ${PROJECT_SOURCE_DIR}/cmake/write-tarball.cmake
  COMMENT "Making ${static_tarball}"
  VERBATIM)
add_custom_target(static-tarball DEPENDS ${static_tarball})

set(here ${CMAKE_CURRENT_LIST_DIR})
add_check(NAME static.files-and-program LABELS static MAKES static-tarball NEEDS readelf nm file
          COMMAND ${here}/check-static ${static_tarball} $<TARGET_FILE:libro-static>)
# The rest run the program, and the README's line names the x86_64 tarball.
if(NOT CMAKE_CROSSCOMPILING AND LIBRO_STATIC_ARCH STREQUAL "x86_64")
  add_check(NAME static.installed-by-each-tar LABELS static installed MAKES static-tarball
            NEEDS busybox bsdtar man COMMAND ${here}/static-installed ${static_tarball})
  add_check(NAME static.refuses-dynamic-program LABELS static MAKES static-tarball libro
            NEEDS readelf nm file
            COMMAND ${here}/refusals_test.sh dynamic-program ${static_tarball} $<TARGET_FILE:libro>)
  add_check(NAME static.installed-refuses-incomplete-unpacking LABELS static installed
            MAKES static-tarball NEEDS busybox bsdtar man
            COMMAND ${here}/refusals_test.sh incomplete-unpacking ${static_tarball})
  set_tests_properties(static.refuses-dynamic-program PROPERTIES
                       PASS_REGULAR_EXPRESSION "the program asks for a loader")
  set_tests_properties(static.installed-refuses-incomplete-unpacking PROPERTIES
                       PASS_REGULAR_EXPRESSION "busybox tar installed other files into the prefix")
endif()
