# The Debian package: `cmake --build build --target deb` (the package
# workflow) writes build/libro_<version>_<arch>.deb. Two builds of one
# release make the same bytes, wherever, whenever and on whatever disk and
# umask they run: every file is dated by the newest changelog entry, unless
# SOURCE_DATE_EPOCH says otherwise.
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
configure_file(packaging/deb/control.in control.in @ONLY)

set(deb ${CMAKE_CURRENT_BINARY_DIR}/libro_${PROJECT_VERSION}_${DEB_ARCH}.deb)
add_custom_command(
  OUTPUT ${deb}
  COMMAND ${CMAKE_COMMAND} -DBINARY_DIR=${CMAKE_CURRENT_BINARY_DIR}
          -DSTAGE=${CMAKE_CURRENT_BINARY_DIR}/deb-stage -DOUTPUT=${deb}
          -DCONTROL=${CMAKE_CURRENT_BINARY_DIR}/control.in -DDEB_ARCH=${DEB_ARCH}
          -DSTRIP=${CMAKE_STRIP} -DEPOCH=${LIBRO_RELEASE_EPOCH} ${cross_libc}
          -P ${CMAKE_CURRENT_SOURCE_DIR}/packaging/deb/make-deb.cmake
  DEPENDS libro ${CMAKE_CURRENT_BINARY_DIR}/control.in packaging/deb/make-deb.cmake
          ${CMAKE_CURRENT_BINARY_DIR}/man/libro.1 ${CMAKE_CURRENT_BINARY_DIR}/man/it/libro.1
          ${CMAKE_CURRENT_BINARY_DIR}/changelog ${CMAKE_CURRENT_BINARY_DIR}/copyright
  COMMENT "Making ${deb}"
  VERBATIM)
add_custom_target(deb DEPENDS ${deb})
