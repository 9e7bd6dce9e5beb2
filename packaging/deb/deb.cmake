# The Debian package, build/libro_<version>_<arch>.deb (target `deb`, the
# package workflow), and its checks; the same bytes from every build of one
# release, every file dated by it.

# Debian policy's copyright and changelog, which an install carries on
# every system, as the package does.
configure_file(${CMAKE_CURRENT_LIST_DIR}/copyright.in copyright @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/changelog DESTINATION ${CMAKE_INSTALL_DOCDIR})
# The package itself is made by dpkg's tools, on Linux alone.
if(NOT CMAKE_SYSTEM_NAME STREQUAL "Linux")
  return()
endif()

set(cross_libc "")
if(CMAKE_CROSSCOMPILING)
  execute_process(COMMAND dpkg-architecture -t ${LIBRO_TARGET} -qDEB_HOST_ARCH
                  OUTPUT_VARIABLE DEB_ARCH OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  set(cross_libc -DCROSS_LIBDIR=/usr/${LIBRO_TARGET}/lib
                 -DCROSS_SYMBOLS=/etc/dpkg/symbols/libc6-${DEB_ARCH}-cross.symbols.${DEB_ARCH})
else()
  execute_process(COMMAND dpkg --print-architecture OUTPUT_VARIABLE DEB_ARCH
                  OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
endif()
configure_file(${CMAKE_CURRENT_LIST_DIR}/control.in control.in @ONLY)

set(deb ${CMAKE_CURRENT_BINARY_DIR}/libro_${PROJECT_VERSION}_${DEB_ARCH}.deb)
add_custom_command(
  OUTPUT ${deb}
  COMMAND ${CMAKE_COMMAND} -DBINARY_DIR=${CMAKE_CURRENT_BINARY_DIR}
          -DSTAGE=${CMAKE_CURRENT_BINARY_DIR}/deb-stage -DOUTPUT=${deb}
          -DCONTROL=${CMAKE_CURRENT_BINARY_DIR}/control.in -DDEB_ARCH=${DEB_ARCH}
          -DSTRIP=${CMAKE_STRIP} -DEPOCH=${LIBRO_RELEASE_EPOCH} ${cross_libc}
          -P ${CMAKE_CURRENT_LIST_DIR}/make-deb.cmake
  DEPENDS libro ${CMAKE_CURRENT_BINARY_DIR}/control.in ${CMAKE_CURRENT_LIST_DIR}/make-deb.cmake
          ${CMAKE_CURRENT_BINARY_DIR}/man/libro.1 ${CMAKE_CURRENT_BINARY_DIR}/man/it/libro.1
          ${CMAKE_CURRENT_BINARY_DIR}/changelog ${CMAKE_CURRENT_BINARY_DIR}/copyright
  COMMENT "Making ${deb}"
  VERBATIM)
add_custom_target(deb DEPENDS ${deb})

add_check(NAME deb.lintian-hardening-depends LABELS deb MAKES deb
          NEEDS lintian hardening-check dpkg-deb readelf
          COMMAND ${CMAKE_CURRENT_LIST_DIR}/check-deb ${deb})
# What docs/linux.md tells a user to write to add the release's repositories,
# at the address of the releases.
add_check(NAME linux.repository-files LABELS deb rpm
          COMMAND ${PROJECT_SOURCE_DIR}/packaging/linux/check-repository-files ${LIBRO_DOWNLOAD_URL})
if(NOT CMAKE_CROSSCOMPILING)
  add_check(NAME deb.installed LABELS deb installed root ROOT MAKES deb NEEDS debootstrap chroot
            COMMAND ${CMAKE_CURRENT_LIST_DIR}/deb-installed ${deb} ${PROJECT_BINARY_DIR}/debian-root)
  add_check(NAME deb.installed-keeps-machines-libro LABELS deb installed root ROOT MAKES deb
            NEEDS debootstrap chroot
            COMMAND ${CMAKE_CURRENT_LIST_DIR}/machine-kept_test.sh ${deb} ${PROJECT_BINARY_DIR}/debian-root)
  add_check(NAME deb.piuparts LABELS deb installed root ROOT MAKES deb NEEDS debootstrap piuparts
            COMMAND ${CMAKE_CURRENT_LIST_DIR}/deb-piuparts ${deb} ${PROJECT_BINARY_DIR}/debian-root)
  # The check every package's install runs, given roots it must refuse.
  add_check(NAME installed.refuses-incomplete-root LABELS deb man MAKES libro NEEDS man
            COMMAND ${PROJECT_SOURCE_DIR}/packaging/linux/refusals_test.sh $<TARGET_FILE:libro>
                    ${CMAKE_CURRENT_BINARY_DIR}/man/libro.1 ${CMAKE_CURRENT_BINARY_DIR}/man/it/libro.1)
endif()
