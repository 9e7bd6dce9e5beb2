# Read after CMake's rules for Apple's clang (CMAKE_USER_MAKE_RULES_OVERRIDE
# in macos.cmake): Zig refuses linker options on a compile, and CMake's
# look at the compiler passes -Wl,-v to both; -v alone tells it enough.
set(CMAKE_C_VERBOSE_FLAG -v)
set(CMAKE_CXX_VERBOSE_FLAG -v)
