# The protections Debian builds its own packages with (dpkg-buildflags with
# hardening=+all): stack protector and clash protection, checked string and
# memory calls, control-flow protection, a position-independent executable
# and relocations made read-only at start-up.
include(CheckPIESupported)
include(CheckCXXCompilerFlag)
check_pie_supported()
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

# Each where the compiler takes it without a word: control-flow protection
# exists on x86 alone, stack clash protection not on every processor.
set(code_protections -fstack-protector-strong)
foreach(flag -fstack-clash-protection -fcf-protection)
  string(MAKE_C_IDENTIFIER "has${flag}" known)
  check_cxx_compiler_flag(${flag} ${known})
  if(${known})
    list(APPEND code_protections ${flag})
  endif()
endforeach()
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
add_link_options(${code_protections} -Wl,-z,relro -Wl,-z,now)
