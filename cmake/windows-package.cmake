# The Windows release, made by CPack as part of `cmake --workflow --preset
# windows`: a ZIP holding libro.exe, the README and the license, the two texts
# with CR LF line breaks so that every Windows editor shows their lines.
foreach(text README.md LICENSE)
  get_filename_component(name ${text} NAME_WE)
  configure_file(${text} ${name}.txt NEWLINE_STYLE CRLF @ONLY)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${name}.txt DESTINATION .)
endforeach()
install(TARGETS libro RUNTIME DESTINATION .)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME libro)
set(CPACK_PACKAGE_FILE_NAME libro-${PROJECT_VERSION}-win64)
set(CPACK_STRIP_FILES ON)
include(CPack)
