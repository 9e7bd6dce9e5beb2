# The WASI build's end-to-end tests. WASI starts no process, and these tests
# start the program: a build of these same sources for this machine, in
# host/, makes them, to start libro.wasm under node (LIBRO_WASI_PROGRAM in
# tests/CMakeLists.txt), and this build's ctest runs them. Its build runs
# as many jobs as CMAKE_BUILD_PARALLEL_LEVEL, in the caller's environment,
# asks, as every cmake --build does: a -j given to this build's Ninja
# reaches nothing Ninja runs.
include(ExternalProject)
set(host ${CMAKE_BINARY_DIR}/host)
ExternalProject_Add(
  host_transcript_tests
  SOURCE_DIR ${PROJECT_SOURCE_DIR}
  BINARY_DIR ${host}
  CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release -DLIBRO_WERROR=${LIBRO_WERROR}
             -DLIBRO_WASI_PROGRAM=$<TARGET_FILE:libro>
  BUILD_COMMAND ${CMAKE_COMMAND} --build ${host} --target transcript_tests
  BUILD_ALWAYS ON
  INSTALL_COMMAND ""
  DEPENDS libro)
set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES
                                       "${host}/tests/transcript_tests[1]_include.cmake")
