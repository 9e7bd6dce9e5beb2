# The protections Debian builds its own packages with (dpkg-buildflags with
# hardening=+all): stack protector and clash protection, checked string and
# memory calls, control-flow protection, a position-independent executable
# and relocations made read-only at start-up. Each is kept where the
# toolchain takes it (cmake/accepted-options.cmake): control-flow protection
# exists on x86 alone, stack clash protection not on every processor, and
# read-only relocations are the GNU linkers' option; macOS makes every
# program position-independent and its linker has no such option.
include(CheckPIESupported)
include(cmake/accepted-options.cmake)
check_pie_supported()
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

accepted_compile_options(code_protections -fstack-protector-strong -fstack-clash-protection
                         -fcf-protection)
add_compile_options(${code_protections})

# Checked calls need optimization, which every build type but Debug has. The
# level the caller's flags choose wins. Clang 14 does not check snprintf, the
# one call here that GCC checks, so hardening-check finds no checked call in
# a clang build: that is the compiler's doing, not a missing flag.
if(NOT "$ENV{CPPFLAGS} $ENV{CXXFLAGS} ${CMAKE_CXX_FLAGS}" MATCHES "_FORTIFY_SOURCE")
  add_compile_options(-U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=2)
endif()

# With link-time optimization the code is generated at the link, which must
# be told the protections again.
accepted_link_options(link_protections ${code_protections} -Wl,-z,relro -Wl,-z,now)
add_link_options(${link_protections})
