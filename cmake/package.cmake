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
if(CMAKE_CROSSCOMPILING)
  # Named for the architecture it is built for, whose C library dpkg-shlibdeps
  # finds in the cross compiler's tree. That library's shlibs file names the
  # dependency with the architecture attached (libc6:arm64), as a cross-build
  # needs it; a package of that architecture depends on libc6 plainly.
  execute_process(COMMAND dpkg-architecture -t ${LIBRO_TARGET} -qDEB_HOST_ARCH
                  OUTPUT_VARIABLE CPACK_DEBIAN_PACKAGE_ARCHITECTURE
                  OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS /usr/${LIBRO_TARGET}/lib)
  set(CPACK_LIBRO_CROSS_SHLIBS
      /var/lib/dpkg/info/libc6-${CPACK_DEBIAN_PACKAGE_ARCHITECTURE}-cross.shlibs)
endif()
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
