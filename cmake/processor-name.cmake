# The one table of the names that other tools give a processor: a line for
# each processor, as CMake names it (CMAKE_SYSTEM_PROCESSOR), then as qemu
# names it, as the static tarball's name and RPM's architecture give it, and
# the triple of Debian's musl for it ("-" where Debian has no musl, and the
# static program links glibc). Debian's own names come from
# dpkg-architecture. A processor without a line is named as CMake names it
# by every tool, and has no musl.
set(processor_names
    #           qemu     tarball  RPM      musl
    "x86_64      x86_64   x86_64   x86_64   x86_64-linux-musl"
    "i686        i386     i686     i686     i386-linux-musl"
    "aarch64     aarch64  aarch64  aarch64  aarch64-linux-musl"
    # Debian's armhf is ARMv7 with hardware floating point, which RPM calls
    # armv7hl.
    "arm         arm      armv7    armv7hl  arm-linux-musleabihf"
    "s390x       s390x    s390x    s390x    s390x-linux-musl"
    "powerpc64le ppc64le  ppc64le  ppc64le  powerpc64le-linux-musl"
    # Debian 12 has no riscv64 archive, and so no musl.
    "riscv64     riscv64  riscv64  riscv64  -")

# processor_name(PROCESSOR TOOL OUT): the name that TOOL (qemu, tarball, rpm
# or musl) gives PROCESSOR; for musl, "" where there is none.
function(processor_name processor tool out)
  set(columns qemu tarball rpm musl)
  list(FIND columns ${tool} column)
  if(column EQUAL -1)
    message(FATAL_ERROR "processor_name: no tool ${tool}; one of: ${columns}")
  endif()
  set(name ${processor})
  if(tool STREQUAL "musl")
    set(name "")
  endif()
  foreach(line IN LISTS processor_names)
    string(REGEX MATCHALL "[^ ]+" fields "${line}")
    list(POP_FRONT fields line_processor)
    if(line_processor STREQUAL processor)
      list(GET fields ${column} name)
    endif()
  endforeach()
  if(name STREQUAL "-")
    set(name "")
  endif()
  set(${out} ${name} PARENT_SCOPE)
endfunction()
