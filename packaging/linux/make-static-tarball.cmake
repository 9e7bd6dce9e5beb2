# Makes the static tarball, run by the `static-tarball` target as `cmake -P`:
#   PROGRAM     the static program     STRIP   the strip of its processor
#   BINARY_DIR  the build (man pages, README)   SOURCE_DIR  the sources (LICENSE)
#   STAGE       a scratch directory    NAME    the folder it unpacks to
#   OUTPUT      the .tar.gz to write   EPOCH   the release date
# Laid out as an install prefix, so that it unpacks into /usr/local as it is.
# In name order, owned by root, dated by the release, with the modes 644 and
# 755 whatever the umask, as the source tarball is made: the same bytes from
# every build of one release.
file(REMOVE_RECURSE ${STAGE})
set(tree ${STAGE}/${NAME})
file(MAKE_DIRECTORY ${tree}/bin ${tree}/share/man/man1 ${tree}/share/man/it/man1)
# Stripped, without the compiler's name and notes nothing reads at run time,
# as in the Debian package.
execute_process(COMMAND ${STRIP} --strip-all --remove-section=.comment --remove-section=.note
                        -o ${tree}/bin/libro ${PROGRAM} COMMAND_ERROR_IS_FATAL ANY)
file(COPY_FILE ${BINARY_DIR}/man/libro.1 ${tree}/share/man/man1/libro.1)
file(COPY_FILE ${BINARY_DIR}/man/it/libro.1 ${tree}/share/man/it/man1/libro.1)
file(COPY_FILE ${SOURCE_DIR}/LICENSE ${tree}/LICENSE)
file(COPY_FILE ${BINARY_DIR}/static-README ${tree}/README)

file(GLOB_RECURSE entries LIST_DIRECTORIES true RELATIVE ${STAGE} ${tree}/*)
list(APPEND entries ${NAME})
list(SORT entries)
foreach(entry IN LISTS entries)
  if(IS_DIRECTORY ${STAGE}/${entry} OR entry STREQUAL "${NAME}/bin/libro")
    file(CHMOD ${STAGE}/${entry} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
                                             GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  else()
    file(CHMOD ${STAGE}/${entry} PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  endif()
endforeach()
list(JOIN entries "\n" listing)
file(WRITE ${STAGE}/files "${listing}\n")
execute_process(
  COMMAND tar --create --file=${STAGE}/tarball.tar --directory=${STAGE} --no-recursion
          --verbatim-files-from --files-from=${STAGE}/files --format=gnu --mtime=@${EPOCH}
          --owner=0 --group=0 --numeric-owner
  COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND gzip -9 --no-name INPUT_FILE ${STAGE}/tarball.tar OUTPUT_FILE ${OUTPUT}
                COMMAND_ERROR_IS_FATAL ANY)
