# Makes the static tarball, run by the `static-tarball` target as `cmake -P`:
#   PROGRAM     the static program     STRIP   the strip of its processor
#   BINARY_DIR  the build (man pages, README)   SOURCE_DIR  the sources (LICENSE)
#   STAGE       a scratch directory    NAME    the folder it unpacks to
#   OUTPUT      the .tar.gz to write   EPOCH   the release date
# Its folder holds an install prefix, bin/ and share/ alone, so that any tar
# unpacks it into /usr/local with --strip-components=1; packed as the source
# tarball is, the same bytes from every build of one release.
file(REMOVE_RECURSE ${STAGE})
file(MAKE_DIRECTORY ${STAGE}/bin ${STAGE}/share/man/man1 ${STAGE}/share/man/it/man1
                    ${STAGE}/share/doc/libro)
# Stripped, without the compiler's name and notes nothing reads at run time,
# as in the Debian package.
execute_process(COMMAND ${STRIP} --strip-all --remove-section=.comment --remove-section=.note
                        -o ${STAGE}/bin/libro ${PROGRAM} COMMAND_ERROR_IS_FATAL ANY)
file(COPY_FILE ${BINARY_DIR}/man/libro.1 ${STAGE}/share/man/man1/libro.1)
file(COPY_FILE ${BINARY_DIR}/man/it/libro.1 ${STAGE}/share/man/it/man1/libro.1)
file(COPY_FILE ${SOURCE_DIR}/LICENSE ${STAGE}/share/doc/libro/LICENSE)
file(COPY_FILE ${BINARY_DIR}/static-README ${STAGE}/share/doc/libro/README)
execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${STAGE} -DOUTPUT=${OUTPUT} -DNAME=${NAME}
                        -DEPOCH=${EPOCH} -P ${CMAKE_CURRENT_LIST_DIR}/../release/make-tarball.cmake
                COMMAND_ERROR_IS_FATAL ANY)
