# The Debian package, made by CPack: `cmake --workflow --preset package`.
# Two builds of one commit make the same bytes, wherever and whenever they run.

# Every timestamp in the package is the time of the last commit, or the
# release date outside a git clone, unless SOURCE_DATE_EPOCH says otherwise.
set(LIBRO_RELEASE_EPOCH 1797897600) # 2026-12-22
execute_process(COMMAND git log -1 --format=%ct
                WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
                OUTPUT_VARIABLE CPACK_LIBRO_SOURCE_DATE_EPOCH
                OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE git_failed)
if(git_failed OR NOT CPACK_LIBRO_SOURCE_DATE_EPOCH)
  set(CPACK_LIBRO_SOURCE_DATE_EPOCH ${LIBRO_RELEASE_EPOCH})
endif()
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_SOURCE_DIR}/cmake/package-time.cmake)
set(CPACK_LIBRO_STRIP ${CMAKE_STRIP})

set(CPACK_PACKAGE_NAME libro)
set(CPACK_PACKAGE_CONTACT "libro developers <libro@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_CURRENT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_PACKAGE_DESCRIPTION "libro asks at the terminal for the data of one book (ISBN, title,
author, publishing house, price, pages), asks again for every entry that
breaks its rule, then prints the whole record back.

libro chiede al terminale i dati di un libro (ISBN, titolo, autore, casa
editrice, prezzo, pagine), richiede ogni dato che non rispetta la sua regola
e poi stampa la scheda completa.")
# Strips what the binary does not need and compresses the manual pages and
# the changelog, as Debian policy wants.
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_SOURCE_DIR}/cmake/prepare-package.cmake)
include(CPack)
