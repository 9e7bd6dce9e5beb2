# The one table of the Linux architectures the project builds for, read by
# the cross toolchain, the static program, the release and
# tools/architectures.cmake. Debian's own names come from dpkg-architecture.
set(processor_names
    # The preset that builds it (`program`, this machine's), its GNU triple,
    # whose first part is CMake's processor, then the names that qemu, the
    # static tarball and RPM give that processor, the triple of Debian's musl
    # for it ("-" where Debian has none, and the static program links glibc),
    # and the C and C++ libraries that qemu runs its programs with: the cross
    # compiler's tree, or Debian's own (multiarch); this machine's runs none.
    #  preset        triple                 qemu     tarball  RPM      musl                    libraries
    "program        x86_64-linux-gnu       x86_64   x86_64   x86_64   x86_64-linux-musl       -"
    # qemu-i386 with the cross compiler's tree spins in a child forked by the
    # tests, before it execs; with Debian's own i386 libraries it does not.
    "linux-i686     i686-linux-gnu         i386     i686     i686     i386-linux-musl         debian"
    "linux-aarch64  aarch64-linux-gnu      aarch64  aarch64  aarch64  aarch64-linux-musl      cross"
    # Debian's armhf is ARMv7 with hardware floating point, which RPM calls
    # armv7hl.
    "linux-armhf    arm-linux-gnueabihf    arm      armv7    armv7hl  arm-linux-musleabihf    cross"
    "linux-s390x    s390x-linux-gnu        s390x    s390x    s390x    s390x-linux-musl        cross"
    "linux-ppc64el  powerpc64le-linux-gnu  ppc64le  ppc64le  ppc64le  powerpc64le-linux-musl  cross"
    # Debian 12 has no riscv64 archive, and so no musl.
    "linux-riscv64  riscv64-linux-gnu      riscv64  riscv64  riscv64  -                       cross")
set(processor_name_columns preset triple qemu tarball rpm musl libraries)

# processor_name(PROCESSOR COLUMN OUT): PROCESSOR's (CMake's name) value in
# COLUMN, one of the columns above; "" where the table has "-", or no line.
# A processor without a line is named as CMake names it by qemu, the tarball
# and RPM.
function(processor_name processor column out)
  list(FIND processor_name_columns ${column} index)
  if(index EQUAL -1)
    message(FATAL_ERROR "processor_name: no column ${column}; one of: ${processor_name_columns}")
  endif()
  set(name "")
  if(column MATCHES "^(qemu|tarball|rpm)$")
    set(name ${processor})
  endif()
  foreach(line IN LISTS processor_names)
    string(REGEX MATCHALL "[^ ]+" fields "${line}")
    list(GET fields 1 triple)
    if(triple MATCHES "^${processor}-")
      list(GET fields ${index} name)
    endif()
  endforeach()
  if(name STREQUAL "-")
    set(name "")
  endif()
  set(${out} ${name} PARENT_SCOPE)
endfunction()
