# Run by CPack on its staging tree, before the package is made.
file(GLOB_RECURSE staged LIST_DIRECTORIES true "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*")
foreach(file IN LISTS staged)
  if(IS_DIRECTORY "${file}")
    # Some were made by CPack itself, with the modes the umask left.
    file(CHMOD "${file}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
                                     GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  elseif(file MATCHES "/bin/[^/]+$")
    # The compiler's name and version, and notes nothing reads at run time.
    execute_process(COMMAND ${CPACK_LIBRO_STRIP} --remove-section=.comment --remove-section=.note
                            "${file}" COMMAND_ERROR_IS_FATAL ANY)
  elseif(file MATCHES "/man/.*\\.1$|/doc/[^/]+/changelog$")
    # gzip -n leaves out the name and time, so the package is reproducible.
    execute_process(COMMAND gzip -9nf "${file}" COMMAND_ERROR_IS_FATAL ANY)
  endif()
endforeach()

# Read by dpkg-shlibdeps, which CPack runs in this tree and then removes.
if(CPACK_LIBRO_CROSS_SHLIBS)
  file(READ "${CPACK_LIBRO_CROSS_SHLIBS}" shlibs)
  string(REPLACE ":${CPACK_DEBIAN_PACKAGE_ARCHITECTURE} " " " shlibs "${shlibs}")
  file(WRITE "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/debian/shlibs.local" "${shlibs}")
endif()
