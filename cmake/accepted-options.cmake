# Keeps each compiler or linker option only where the toolchain in use takes
# it without a word. A compiler or linker that warns about an option and goes
# on has not done what was asked, so a warning counts as a refusal: the
# compiler driver is probed with -Werror, the linker told to fail on its own
# warnings, by GNU ld's and lld's flag or by ld64's.
include_guard(GLOBAL)
include(CheckCXXCompilerFlag)
include(CheckLinkerFlag)

set(CMAKE_REQUIRED_FLAGS -Werror)
set(linker_fatal_warnings "")
foreach(flag -Wl,--fatal-warnings -Wl,-fatal_warnings)
  string(MAKE_C_IDENTIFIER "linker_takes${flag}" known)
  check_linker_flag(CXX ${flag} ${known})
  if(${known})
    set(linker_fatal_warnings ${flag})
    break()
  endif()
endforeach()
unset(CMAKE_REQUIRED_FLAGS)

# Sets `out` to those of the compile options after it that the compiler takes.
function(accepted_compile_options out)
  set(CMAKE_REQUIRED_FLAGS -Werror)
  set(kept "")
  foreach(flag IN LISTS ARGN)
    string(MAKE_C_IDENTIFIER "compiler_takes${flag}" known)
    check_cxx_compiler_flag(${flag} ${known})
    if(${known})
      list(APPEND kept ${flag})
    endif()
  endforeach()
  set(${out} ${kept} PARENT_SCOPE)
endfunction()

# Sets `out` to those of the link options after it that the link takes.
function(accepted_link_options out)
  set(CMAKE_REQUIRED_FLAGS -Werror)
  set(kept "")
  foreach(flag IN LISTS ARGN)
    string(MAKE_C_IDENTIFIER "linker_takes${flag}" known)
    set(probe ${linker_fatal_warnings} ${flag})
    check_linker_flag(CXX "${probe}" ${known})
    if(${known})
      list(APPEND kept ${flag})
    endif()
  endforeach()
  set(${out} ${kept} PARENT_SCOPE)
endfunction()
