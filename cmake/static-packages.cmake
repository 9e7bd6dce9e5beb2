# The static program (cmake/static.cmake) packaged for any Linux, named as
# their users name the processor:
#   static-tarball  libro-<version>-linux-<arch>.tar.gz, bin/libro, the
#                   manual pages, the license and a README, to unpack anywhere
#   rpm             libro-<version>-1.<arch>.rpm, made by rpmbuild from that
#                   tarball, needing nothing at all
# Both the same bytes from any build of one release, dated by it.
include(cmake/processor-name.cmake)
processor_name(${CMAKE_SYSTEM_PROCESSOR} tarball LIBRO_STATIC_ARCH)
processor_name(${CMAKE_SYSTEM_PROCESSOR} rpm LIBRO_RPM_ARCH)

set(static_name libro-${PROJECT_VERSION}-linux-${LIBRO_STATIC_ARCH})
set(static_tarball ${CMAKE_CURRENT_BINARY_DIR}/${static_name}.tar.gz)
configure_file(packaging/linux/README.in static-README @ONLY)
add_custom_command(
  OUTPUT ${static_tarball}
  COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:libro-static> -DSTRIP=${CMAKE_STRIP}
          -DBINARY_DIR=${CMAKE_CURRENT_BINARY_DIR} -DSOURCE_DIR=${CMAKE_CURRENT_SOURCE_DIR}
          -DSTAGE=${CMAKE_CURRENT_BINARY_DIR}/static-stage -DNAME=${static_name}
          -DOUTPUT=${static_tarball} -DEPOCH=${LIBRO_RELEASE_EPOCH}
          -P ${CMAKE_CURRENT_SOURCE_DIR}/packaging/linux/make-static-tarball.cmake
  DEPENDS libro-static ${CMAKE_CURRENT_BINARY_DIR}/man/libro.1
          ${CMAKE_CURRENT_BINARY_DIR}/man/it/libro.1 ${CMAKE_CURRENT_BINARY_DIR}/static-README
          LICENSE packaging/linux/make-static-tarball.cmake packaging/release/make-tarball.cmake
  COMMENT "Making ${static_tarball}"
  VERBATIM)
add_custom_target(static-tarball DEPENDS ${static_tarball})

file(READ ${CMAKE_CURRENT_BINARY_DIR}/changelog.rpm LIBRO_RPM_CHANGELOG)
configure_file(packaging/linux/libro.rpmbuild.in libro.rpmbuild @ONLY)
set(rpm ${CMAKE_CURRENT_BINARY_DIR}/libro-${PROJECT_VERSION}-1.${LIBRO_RPM_ARCH}.rpm)
add_custom_command(
  OUTPUT ${rpm}
  COMMAND ${CMAKE_COMMAND} -DRECIPE=${CMAKE_CURRENT_BINARY_DIR}/libro.rpmbuild
          -DTARBALL=${static_tarball} -DTOPDIR=${CMAKE_CURRENT_BINARY_DIR}/rpmbuild
          -DARCH=${LIBRO_RPM_ARCH} -DOUTPUT=${rpm} -DEPOCH=${LIBRO_RELEASE_EPOCH}
          -P ${CMAKE_CURRENT_SOURCE_DIR}/packaging/linux/make-rpm.cmake
  DEPENDS ${static_tarball} ${CMAKE_CURRENT_BINARY_DIR}/libro.rpmbuild packaging/linux/make-rpm.cmake
  COMMENT "Making ${rpm}"
  VERBATIM)
add_custom_target(rpm DEPENDS ${rpm})
