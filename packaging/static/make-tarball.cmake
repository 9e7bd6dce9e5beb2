# Makes the static tarball, the files that `contents` lists in one folder
# NAME, as `cmake -P` with PROGRAM, STRIP, BINARY_DIR, SOURCE_DIR, STAGE (a
# scratch directory), NAME, OUTPUT and EPOCH (the release date).
file(REMOVE_RECURSE ${STAGE})
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/contents lines REGEX "^[^#]")
set(files "")
foreach(line IN LISTS lines)
  string(REGEX MATCHALL "[^ ]+" words "${line}")
  list(POP_FRONT words file where from)
  list(APPEND files ${file})
  get_filename_component(folder ${STAGE}/${file} DIRECTORY)
  file(MAKE_DIRECTORY ${folder})
  if(where STREQUAL "program")
    # Without the compiler's name and notes nothing reads at run time, as in
    # the Debian package.
    execute_process(COMMAND ${STRIP} --strip-all --remove-section=.comment --remove-section=.note
                            -o ${STAGE}/${file} ${PROGRAM} COMMAND_ERROR_IS_FATAL ANY)
  elseif(where STREQUAL "source")
    file(COPY_FILE ${SOURCE_DIR}/${from} ${STAGE}/${file})
  else()
    file(COPY_FILE ${BINARY_DIR}/${from} ${STAGE}/${file})
  endif()
endforeach()
# Files alone, no folders, so that unpacking it into an existing prefix
# (--strip-components=1) leaves that prefix's folders' modes and dates as
# they are; in name order, root's, dated by the release, 644 and 755 whatever
# the umask: the same bytes from every build of one release.
list(SORT files)
list(JOIN files "\n" listing)
file(WRITE ${OUTPUT}.files "${listing}\n")
execute_process(
  COMMAND tar --create --file=${OUTPUT}.tar --directory=${STAGE} --no-recursion
          --verbatim-files-from --files-from=${OUTPUT}.files --transform=s,^,${NAME}/,
          --format=gnu --mtime=@${EPOCH} --owner=0 --group=0 --numeric-owner --mode=a=rX,u+w
  COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND gzip -9 --no-name INPUT_FILE ${OUTPUT}.tar OUTPUT_FILE ${OUTPUT}
                COMMAND_ERROR_IS_FATAL ANY)
file(REMOVE ${OUTPUT}.tar ${OUTPUT}.files)
