# Run by CPack on its staging tree, before the package is made.
file(GLOB_RECURSE staged "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*")
foreach(file IN LISTS staged)
  if(file MATCHES "/bin/[^/]+$")
    # The compiler's name and version, and notes nothing reads at run time.
    execute_process(COMMAND ${CPACK_LIBRO_STRIP} --remove-section=.comment --remove-section=.note
                            "${file}" COMMAND_ERROR_IS_FATAL ANY)
  elseif(file MATCHES "/man/.*\\.1$|/doc/[^/]+/changelog$")
    # gzip -n leaves out the name and time, so the package is reproducible.
    execute_process(COMMAND gzip -9nf "${file}" COMMAND_ERROR_IS_FATAL ANY)
  endif()
endforeach()
