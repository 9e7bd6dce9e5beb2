# The Windows release, as part of `cmake --workflow --preset windows`: a ZIP
# (the `zip` target, built with the program) and an installer (CPack), both
# holding libro.exe, the README and the license, the two texts with CR LF
# line breaks so that every Windows editor shows their lines. The program
# and the ZIP are the same bytes from every build of one release.
set(package_name libro-${PROJECT_VERSION}-win64)
set(packed $<TARGET_FILE:libro>)
foreach(text README.md LICENSE)
  get_filename_component(name ${text} NAME_WE)
  configure_file(${text} ${name}.txt NEWLINE_STYLE CRLF @ONLY)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${name}.txt DESTINATION .)
  list(APPEND packed ${CMAKE_CURRENT_BINARY_DIR}/${name}.txt)
endforeach()
install(TARGETS libro RUNTIME DESTINATION .)

# CPack's own ZIP lists the files in the order the filesystem gives them;
# this one holds them in a fixed order.
set(zip ${CMAKE_CURRENT_BINARY_DIR}/${package_name}.zip)
add_custom_command(
  OUTPUT ${zip}
  COMMAND ${CMAKE_COMMAND} -DSTAGE=${CMAKE_CURRENT_BINARY_DIR}/zip-stage -DOUTPUT=${zip}
          -DNAME=${package_name} "-DFILES=${packed}" -DEPOCH=${LIBRO_RELEASE_EPOCH}
          -P ${CMAKE_CURRENT_SOURCE_DIR}/cmake/make-zip.cmake
  DEPENDS ${packed} cmake/make-zip.cmake
  COMMENT "Making ${zip}"
  VERBATIM)
add_custom_target(zip ALL DEPENDS ${zip})

set(CPACK_GENERATOR NSIS)
set(CPACK_PACKAGE_NAME libro)
set(CPACK_PACKAGE_VENDOR "the libro developers")
set(CPACK_PACKAGE_FILE_NAME ${package_name})
set(CPACK_VERBATIM_VARIABLES ON)

# The installer (NSIS): installs into Program Files\libro and puts that
# folder on the user's PATH, even when run silently with /S; the uninstaller
# takes it off again.
set(CPACK_PACKAGE_INSTALL_DIRECTORY libro)
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_CURRENT_BINARY_DIR}/LICENSE.txt)
# A 64-bit installer, like the program: a 32-bit one would need the 32-bit
# layer of Windows (and of wine) for itself alone. It keeps no file's date:
# CPack writes some of the files it packs anew at every run.
set(CPACK_NSIS_DEFINES "Target amd64-unicode\nSetDateSave off")
# CPack's own PATH option asks on a page that a silent install never shows,
# and adds a bin folder that this layout does not have.
set(CPACK_NSIS_EXTRA_INSTALL_COMMANDS "Push $INSTDIR\nCall AddToPath")
set(CPACK_NSIS_EXTRA_UNINSTALL_COMMANDS "Push $INSTDIR\nCall un.RemoveFromPath")
include(CPack)
