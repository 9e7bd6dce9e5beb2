# The page that runs libro.wasm in a browser (web/), built with the program:
# the `web` target puts it in a folder that any static web server serves,
# build-wasi/web/libro-<version>-web/, and makes its ZIP,
# build-wasi/libro-<version>-web.zip, the same bytes from every build of one
# release.
find_program(WASM_OPT wasm-opt REQUIRED)
set(web_name libro-${PROJECT_VERSION}-web)
set(page ${CMAKE_CURRENT_BINARY_DIR}/page)
set(web ${PROJECT_SOURCE_DIR}/web)

# The page's module: the program made to stop at a read and go on later.
add_custom_command(
  OUTPUT ${page}/libro.wasm
  COMMAND ${CMAKE_COMMAND} -DWASM_OPT=${WASM_OPT} -DINPUT=$<TARGET_FILE:libro>
          -DOUTPUT=${page}/libro.wasm -P ${CMAKE_CURRENT_LIST_DIR}/asyncify.cmake
  DEPENDS libro ${CMAKE_CURRENT_LIST_DIR}/asyncify.cmake
  COMMENT "Making the page's libro.wasm with Asyncify"
  VERBATIM)

# The page's index.html with the rules it states and the keyboard of each
# prompt, written from the field table by a program built from it and run
# under node (the target's emulator).
add_executable(page_rules ${CMAKE_CURRENT_LIST_DIR}/page_rules.cpp)
target_include_directories(page_rules PRIVATE ${PROJECT_SOURCE_DIR}/src)
add_custom_command(
  OUTPUT ${page}/rules.html
  COMMAND page_rules < ${web}/index.html > ${page}/rules.html
  DEPENDS page_rules ${web}/index.html
  COMMENT "Writing the page's rules from the field table"
  VERBATIM)

# Then, in its transcript, what the page's libro.wasm prints before it first
# reads, so that the first prompt comes with the page; and in its policy, the
# digests of its stylesheet and of the script written in it.
find_program(NODE node REQUIRED)
add_custom_command(
  OUTPUT ${page}/index.html
  COMMAND ${NODE} ${CMAKE_CURRENT_LIST_DIR}/first-output.mjs ${page}/libro.wasm
          < ${page}/rules.html > ${page}/first-output.html
  COMMAND ${NODE} ${CMAKE_CURRENT_LIST_DIR}/inline-digests.mjs
          < ${page}/first-output.html > ${page}/index.html
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/first-output.mjs ${CMAKE_CURRENT_LIST_DIR}/inline-digests.mjs
          ${web}/runtime.js ${page}/rules.html ${page}/libro.wasm
  COMMENT "Writing the program's first prompt and the inline digests into the page"
  VERBATIM)

set(shipped libro.js not-served.js runtime.js screen.js update.js manifest.webmanifest
            icon-192.png icon-512.png icon-maskable-512.png)
list(TRANSFORM shipped PREPEND ${web}/)
# What the service worker keeps for offline use: the page at its folder's
# address and every file it loads; its cache named for their digest too.
set(kept ${page}/index.html ${page}/libro.wasm ${shipped})
add_custom_command(
  OUTPUT ${page}/service-worker.js
  COMMAND ${CMAKE_COMMAND} -DTEMPLATE=${CMAKE_CURRENT_LIST_DIR}/service-worker.js.in
          -DOUTPUT=${page}/service-worker.js -DPROJECT_VERSION=${PROJECT_VERSION} "-DFILES=${kept}"
          -P ${CMAKE_CURRENT_LIST_DIR}/service-worker.cmake
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/service-worker.js.in
          ${CMAKE_CURRENT_LIST_DIR}/service-worker.cmake ${kept}
  COMMENT "Writing the page's service worker, its cache named for the page's files"
  VERBATIM)

include(cmake/add-zip.cmake)
add_zip(web ${web_name} ${CMAKE_CURRENT_BINARY_DIR}/web ${page}/index.html ${shipped}
        ${page}/libro.wasm ${page}/service-worker.js ${PROJECT_SOURCE_DIR}/LICENSE)
include(${CMAKE_CURRENT_LIST_DIR}/checks.cmake)
