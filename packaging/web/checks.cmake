# The page's checks, in Debian's headless Chromium and Firefox ESR
# (tests/web/): what the page shows against what the program built for this
# machine prints (host/, made with the end-to-end tests), the page as an app
# and as a web server delivers it (over HTTPS too, with a certificate openssl
# makes, and the worker of a later release written by the build's own step,
# with cmake), and Lighthouse's audit. They need the npm packages of
# tests/web/: `npm ci --ignore-scripts` there (.ci/install runs it).
set(web_tests ${PROJECT_SOURCE_DIR}/tests/web)
set(web_page LIBRO_PAGE=${PROJECT_BINARY_DIR}/web/${web_name})
set(browsers chromium firefox)
set(browser_programs chromium firefox-esr)
foreach(browser program IN ZIP_LISTS browsers browser_programs)
  add_check(NAME web.${browser} LABELS web browser NEEDS node ${program} openssl
            MAKES web host_transcript_tests
            COMMAND ${CMAKE_COMMAND} -E env ${web_page} LIBRO_NATIVE=${PROJECT_BINARY_DIR}/host/libro
                    CMAKE=${CMAKE_COMMAND} node --test ${web_tests}/${browser}.test.mjs)
endforeach()
add_check(NAME web.lighthouse LABELS web browser NEEDS node chromium MAKES web
          COMMAND ${CMAKE_COMMAND} -E env ${web_page}
                  node --test ${web_tests}/lighthouse.test.mjs)
