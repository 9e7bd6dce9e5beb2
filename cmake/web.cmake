# The page that runs libro.wasm in a browser (web/), built with the program:
# the `web` target puts it in a folder that any static web server serves,
# build-wasi/web/libro-<version>-web/, and makes its ZIP,
# build-wasi/libro-<version>-web.zip, the same bytes from every build of one
# release.
set(web_name libro-${PROJECT_VERSION}-web)
set(web_files web/index.html web/style.css web/libro.js)
list(TRANSFORM web_files PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/)
list(APPEND web_files $<TARGET_FILE:libro> ${CMAKE_CURRENT_SOURCE_DIR}/LICENSE)
set(web_zip ${CMAKE_CURRENT_BINARY_DIR}/${web_name}.zip)
add_custom_command(
  OUTPUT ${web_zip}
  COMMAND ${CMAKE_COMMAND} -DSTAGE=${CMAKE_CURRENT_BINARY_DIR}/web -DOUTPUT=${web_zip}
          -DNAME=${web_name} "-DFILES=${web_files}" -DEPOCH=${LIBRO_RELEASE_EPOCH}
          -P ${CMAKE_CURRENT_SOURCE_DIR}/cmake/make-zip.cmake
  DEPENDS ${web_files} cmake/make-zip.cmake
  COMMENT "Making ${web_zip}"
  VERBATIM)
add_custom_target(web ALL DEPENDS ${web_zip})
