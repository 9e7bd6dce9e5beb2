# Makes the Windows installer, run by the `installer` target as `cmake -P`:
#   STAGE    the folder of libro.exe, README.txt and LICENSE.txt
#   OUTPUT   the installer to write       SCRIPT    libro.nsi
#   MAKENSIS the NSIS compiler            VERSION   the release
#   PUBLISHER, COPYRIGHT  as the license says them
#   EPOCH    the release date, seconds since 1970
#   DESCRIPTION  what libro does
#   CERT, KEY, TIMESTAMP  what sign.cmake signs the uninstaller and the
#            installer with; no CERT: unsigned
# The size shown under Apps is the files' own, in KiB rounded up, as
# Windows counts it.
file(GLOB staged ${STAGE}/*)
set(bytes 0)
foreach(file IN LISTS staged)
  file(SIZE ${file} size)
  math(EXPR bytes "${bytes} + ${size}")
endforeach()
math(EXPR kib "(${bytes} + 1023) / 1024")
set(signing "")
if(CERT)
  # makensis hands the command to the shell, with the file in place of %1.
  set(command ${CMAKE_COMMAND} -DCERT=${CERT} -DKEY=${KEY} -DTIMESTAMP=${TIMESTAMP} -DFILE=%1
              -P ${CMAKE_CURRENT_LIST_DIR}/sign.cmake)
  list(TRANSFORM command PREPEND "\"")
  list(TRANSFORM command APPEND "\"")
  list(JOIN command " " command)
  set(signing "-DSIGN=${command}")
endif()
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${EPOCH}
          ${MAKENSIS} -V2 -WX -INPUTCHARSET UTF8 -DVERSION=${VERSION} -DPUBLISHER=${PUBLISHER}
          -DCOPYRIGHT=${COPYRIGHT} -DDESCRIPTION=${DESCRIPTION} -DSTAGE=${STAGE} -DSIZE_KB=${kib}
          -DOUTFILE=${OUTPUT} ${signing} ${SCRIPT}
  COMMAND_ERROR_IS_FATAL ANY)
