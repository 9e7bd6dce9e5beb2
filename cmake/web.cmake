# The page that runs libro.wasm in a browser (web/), built with the program:
# the `web` target puts it in a folder that any static web server serves,
# build-wasi/web/libro-<version>-web/, and makes its ZIP,
# build-wasi/libro-<version>-web.zip, the same bytes from every build of one
# release.
set(web_name libro-${PROJECT_VERSION}-web)
set(web_files web/index.html web/style.css web/libro.js)
list(TRANSFORM web_files PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/)
list(APPEND web_files $<TARGET_FILE:libro> ${CMAKE_CURRENT_SOURCE_DIR}/LICENSE)
include(cmake/add-zip.cmake)
add_zip(web ${web_name} ${CMAKE_CURRENT_BINARY_DIR}/web ${web_files})
