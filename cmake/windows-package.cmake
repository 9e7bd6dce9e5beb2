# The Windows release, made by CPack as part of `cmake --workflow --preset
# windows`: a ZIP and an installer holding libro.exe, the README and the
# license, the two texts with CR LF line breaks so that every Windows editor
# shows their lines.
foreach(text README.md LICENSE)
  get_filename_component(name ${text} NAME_WE)
  configure_file(${text} ${name}.txt NEWLINE_STYLE CRLF @ONLY)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${name}.txt DESTINATION .)
endforeach()
install(TARGETS libro RUNTIME DESTINATION .)

set(CPACK_GENERATOR ZIP NSIS)
set(CPACK_PACKAGE_NAME libro)
set(CPACK_PACKAGE_VENDOR "the libro developers")
set(CPACK_PACKAGE_FILE_NAME libro-${PROJECT_VERSION}-win64)
set(CPACK_STRIP_FILES ON)
set(CPACK_VERBATIM_VARIABLES ON)

# The installer (NSIS): installs into Program Files\libro and puts that
# folder on the user's PATH, even when run silently with /S; the uninstaller
# takes it off again.
set(CPACK_PACKAGE_INSTALL_DIRECTORY libro)
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_CURRENT_BINARY_DIR}/LICENSE.txt)
# A 64-bit installer, like the program: a 32-bit one would need the 32-bit
# layer of Windows (and of wine) for itself alone.
set(CPACK_NSIS_DEFINES "Target amd64-unicode")
# CPack's own PATH option asks on a page that a silent install never shows,
# and adds a bin folder that this layout does not have.
set(CPACK_NSIS_EXTRA_INSTALL_COMMANDS "Push $INSTDIR\nCall AddToPath")
set(CPACK_NSIS_EXTRA_UNINSTALL_COMMANDS "Push $INSTDIR\nCall un.RemoveFromPath")
include(CPack)
