# Makes a ZIP, the Windows one or the page's, run by the `zip` and `web`
# targets as `cmake -P` with:
#   STAGE   a scratch directory     OUTPUT  the .zip to write
#   NAME    the folder it unpacks to
#   FILES   what goes in it, in this order
#   EPOCH   the release date, seconds since 1970, for every entry
# The same files, in the same order, with the same modes and date, whatever
# the filesystem and the umask: two builds make the same bytes.
file(REMOVE_RECURSE ${STAGE})
file(COPY ${FILES} DESTINATION ${STAGE}/${NAME})
set(entries "")
foreach(file IN LISTS FILES)
  get_filename_component(name ${file} NAME)
  set(mode OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  if(name MATCHES "\\.exe$")
    list(APPEND mode OWNER_EXECUTE GROUP_EXECUTE WORLD_EXECUTE)
  endif()
  file(CHMOD ${STAGE}/${NAME}/${name} PERMISSIONS ${mode})
  list(APPEND entries ${NAME}/${name})
endforeach()
# Info-ZIP with -X keeps the modification time alone, which CMake's own
# archiver does not: it adds the access and change times.
execute_process(COMMAND touch --date=@${EPOCH} ${entries} WORKING_DIRECTORY ${STAGE}
                COMMAND_ERROR_IS_FATAL ANY)
file(REMOVE ${OUTPUT})
execute_process(COMMAND ${CMAKE_COMMAND} -E env TZ=UTC zip -X -9 -q ${OUTPUT} ${entries}
                WORKING_DIRECTORY ${STAGE} COMMAND_ERROR_IS_FATAL ANY)
