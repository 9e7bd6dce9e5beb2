# The protections Debian builds its own packages with (dpkg-buildflags with
# hardening=+all): stack protector and clash protection, checked string and
# memory calls, control-flow protection, a position-independent executable
# and relocations made read-only at start-up.
include(CheckPIESupported)
check_pie_supported()
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
set(code_protections -fstack-protector-strong -fstack-clash-protection -fcf-protection)
add_compile_options(${code_protections} -U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=2)
# With link-time optimization the code is generated at the link, which must
# be told the protections again.
add_link_options(${code_protections} -Wl,-z,relro -Wl,-z,now)
