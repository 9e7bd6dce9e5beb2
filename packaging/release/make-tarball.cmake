# Makes the source tarball, run by the release and by the Homebrew formula's
# target as `cmake -P` with:
#   SOURCE_DIR  the tree it is made from    OUTPUT  the .tar.gz to write
#   NAME        the folder it unpacks to    EPOCH   the release date
# In a git clone, exactly the files git tracks, so that an editor's backup or
# a local setting never ships, as the commit checked out holds them: a tree
# with uncommitted changes to them is refused, naming them, unless
# LIBRO_RELEASE_UNCOMMITTED is set, which makes the tarball with them and
# marked as such. The tarball's COMMIT says which commit it is (and, so
# made, with what changes). Elsewhere (the tarball unpacked, with its
# COMMIT) every file of the tree but the builds' (build*/, dist/, a fuzz
# corpus/) and the npm packages of the page's tests and of the tools in
# tools/: a tarball made from a git clone and one made from that tarball
# unpacked are the same bytes.
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/write-tarball.cmake)
if(NOT EXISTS ${SOURCE_DIR}/.git)
  file(GLOB_RECURSE files RELATIVE ${SOURCE_DIR} LIST_DIRECTORIES false ${SOURCE_DIR}/*)
  list(FILTER files EXCLUDE REGEX
       "^(build[^/]*/|dist/|corpus/|tests/web/node_modules/|tools/[^/]+/node_modules/)")
  write_tarball(${OUTPUT} ${SOURCE_DIR} ${NAME} ${EPOCH} ${files})
  return()
endif()

find_program(GIT git REQUIRED)
function(git variable)
  execute_process(COMMAND ${GIT} -c core.quotePath=off ${ARGN} WORKING_DIRECTORY ${SOURCE_DIR}
                  OUTPUT_VARIABLE output COMMAND_ERROR_IS_FATAL ANY)
  string(REGEX REPLACE "\n$" "" output "${output}")
  string(REPLACE "\n" ";" output "${output}")
  set(${variable} "${output}" PARENT_SCOPE)
endfunction()
git(files ls-files)
git(commit rev-parse HEAD)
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
# Staged or not, and files deleted or renamed, by name.
git(changed diff --name-only HEAD)
if(changed)
  list(JOIN changed ", " changed)
  if("$ENV{LIBRO_RELEASE_UNCOMMITTED}" STREQUAL "")
    message(FATAL_ERROR "The tree has uncommitted changes to files git tracks: ${changed}. "
                        "A release is made from a commit: commit them, or set "
                        "LIBRO_RELEASE_UNCOMMITTED=1 for one marked as made with them")
  endif()
  message(WARNING "${NAME}.tar.gz is made with uncommitted changes to ${changed}, as "
                  "LIBRO_RELEASE_UNCOMMITTED asks, and says so in its COMMIT")
  string(APPEND commit " with uncommitted changes to ${changed}")
endif()

# The files with COMMIT beside them, copied to a folder of their own.
set(tree ${OUTPUT}.tree)
file(REMOVE_RECURSE ${tree})
file(MAKE_DIRECTORY ${tree})
list(JOIN files "\n" listing)
file(WRITE ${OUTPUT}.files "${listing}\n")
execute_process(COMMAND tar --create --file=- --directory=${SOURCE_DIR} --no-recursion
                        --verbatim-files-from --files-from=${OUTPUT}.files
                COMMAND tar --extract --file=- --directory=${tree} COMMAND_ERROR_IS_FATAL ANY)
file(WRITE ${tree}/COMMIT "${commit}\n")
write_tarball(${OUTPUT} ${tree} ${NAME} ${EPOCH} ${files} COMMIT)
file(REMOVE_RECURSE ${tree} ${OUTPUT}.files)
