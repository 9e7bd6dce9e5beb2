# Makes the static tarball, the files that `contents` lists in one folder
# NAME, as `cmake -P` with PROGRAM, STRIP, BINARY_DIR, SOURCE_DIR, STAGE (a
# scratch directory), NAME, OUTPUT and EPOCH (the release date).
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/write-tarball.cmake)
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
# they are.
write_tarball(${OUTPUT} ${STAGE} ${NAME} ${EPOCH} ${files})
