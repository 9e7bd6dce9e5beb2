# Makes the source tarball, run by the release and by the Homebrew formula's
# target as `cmake -P` with:
#   SOURCE_DIR  the tree it is made from    OUTPUT  the .tar.gz to write
#   NAME        the folder it unpacks to    EPOCH   the release date
# In a git clone, exactly the files git tracks, so that an editor's backup or
# a local setting never ships; elsewhere (the tarball unpacked) every file of
# the tree but the builds' (build*/, dist/, a fuzz corpus/) and the npm
# packages of the page's tests and of the tools in tools/: a tarball made
# from a git clone and one made from that tarball unpacked are the same bytes.
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/write-tarball.cmake)
if(EXISTS ${SOURCE_DIR}/.git)
  find_program(GIT git REQUIRED)
  execute_process(COMMAND ${GIT} -c core.quotePath=off ls-files
                  WORKING_DIRECTORY ${SOURCE_DIR} OUTPUT_VARIABLE listing COMMAND_ERROR_IS_FATAL ANY)
  string(REGEX REPLACE "\n$" "" listing "${listing}")
  string(REPLACE "\n" ";" files "${listing}")
  set(missing "")
  foreach(file IN LISTS files)
    if(NOT EXISTS ${SOURCE_DIR}/${file})
      list(APPEND missing ${file})
    endif()
  endforeach()
  if(missing)
    list(JOIN missing ", " missing)
    message(FATAL_ERROR "git tracks files the tree no longer has: ${missing}")
  endif()
else()
  file(GLOB_RECURSE files RELATIVE ${SOURCE_DIR} LIST_DIRECTORIES false ${SOURCE_DIR}/*)
  list(FILTER files EXCLUDE REGEX
       "^(build[^/]*/|dist/|corpus/|tests/web/node_modules/|tools/[^/]+/node_modules/)")
endif()
write_tarball(${OUTPUT} ${SOURCE_DIR} ${NAME} ${EPOCH} ${files})
