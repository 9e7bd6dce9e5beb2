# WebAssembly programs with WASI, for CMake versions that do not know them:
# a program is one .wasm file, linked statically.
set(CMAKE_EXECUTABLE_SUFFIX .wasm)
set(CMAKE_STATIC_LIBRARY_PREFIX lib)
set(CMAKE_STATIC_LIBRARY_SUFFIX .a)
