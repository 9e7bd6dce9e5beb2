# The page that runs libro.wasm in a browser (web/), built with the program:
# the `web` target puts it in a folder that any static web server serves,
# build-wasi/web/libro-<version>-web/, and makes its ZIP,
# build-wasi/libro-<version>-web.zip, the same bytes from every build of one
# release.
find_program(WASM_OPT wasm-opt REQUIRED)
set(web_name libro-${PROJECT_VERSION}-web)
set(page ${CMAKE_CURRENT_BINARY_DIR}/page)

# The page's module: the program made to stop at a read and go on later.
add_custom_command(
  OUTPUT ${page}/libro.wasm
  COMMAND ${CMAKE_COMMAND} -DWASM_OPT=${WASM_OPT} -DINPUT=$<TARGET_FILE:libro>
          -DOUTPUT=${page}/libro.wasm -P ${PROJECT_SOURCE_DIR}/packaging/web/asyncify.cmake
  DEPENDS libro ${PROJECT_SOURCE_DIR}/packaging/web/asyncify.cmake
  COMMENT "Making the page's libro.wasm with Asyncify"
  VERBATIM)

# The rules the page states, printed from the field table by a program built
# from it and run under node.
add_executable(page_rules src/page_rules.cpp)
target_include_directories(page_rules PRIVATE src)
add_custom_command(
  OUTPUT ${page}/index.html
  COMMAND ${CMAKE_COMMAND} -DEMULATOR=${CMAKE_CROSSCOMPILING_EMULATOR}
          -DRULES=$<TARGET_FILE:page_rules> -DINPUT=${PROJECT_SOURCE_DIR}/web/index.html
          -DOUTPUT=${page}/index.html -P ${PROJECT_SOURCE_DIR}/packaging/web/make-index.cmake
  DEPENDS page_rules web/index.html ${PROJECT_SOURCE_DIR}/packaging/web/make-index.cmake
  COMMENT "Writing the page's rules from the field table"
  VERBATIM)

set(shipped style.css libro.js manifest.webmanifest icon-192.png icon-512.png
            icon-maskable-512.png)
# What the service worker keeps for offline use: the page at its folder's
# address and every file it loads.
set(page_urls "'./', 'index.html', 'libro.wasm'")
foreach(file IN LISTS shipped)
  string(APPEND page_urls ", '${file}'")
endforeach()
configure_file(packaging/web/service-worker.js.in ${page}/service-worker.js @ONLY)

list(TRANSFORM shipped PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/web/)
include(cmake/add-zip.cmake)
add_zip(web ${web_name} ${CMAKE_CURRENT_BINARY_DIR}/web ${page}/index.html ${shipped}
        ${page}/libro.wasm ${page}/service-worker.js ${CMAKE_CURRENT_SOURCE_DIR}/LICENSE)
include(packaging/web/checks.cmake)
