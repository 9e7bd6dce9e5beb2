# The RPM, build/libro-<version>-1.<arch>.rpm (target `rpm`): the static
# program's tarball (packaging/static) packed by rpmbuild, needing nothing at
# all, the same bytes from every build of one release; and its checks.
processor_name(${CMAKE_SYSTEM_PROCESSOR} rpm LIBRO_RPM_ARCH)
file(READ ${CMAKE_CURRENT_BINARY_DIR}/changelog.rpm LIBRO_RPM_CHANGELOG)
configure_file(${CMAKE_CURRENT_LIST_DIR}/libro.rpmbuild.in libro.rpmbuild @ONLY)
set(rpm ${CMAKE_CURRENT_BINARY_DIR}/libro-${PROJECT_VERSION}-1.${LIBRO_RPM_ARCH}.rpm)
add_custom_command(
  OUTPUT ${rpm}
  COMMAND ${CMAKE_COMMAND} -DRECIPE=${CMAKE_CURRENT_BINARY_DIR}/libro.rpmbuild
          -DTARBALL=${static_tarball} -DTOPDIR=${CMAKE_CURRENT_BINARY_DIR}/rpmbuild
          -DARCH=${LIBRO_RPM_ARCH} -DOUTPUT=${rpm} -DEPOCH=${LIBRO_RELEASE_EPOCH}
          -P ${CMAKE_CURRENT_LIST_DIR}/make-rpm.cmake
  DEPENDS ${static_tarball} ${CMAKE_CURRENT_BINARY_DIR}/libro.rpmbuild
          ${CMAKE_CURRENT_LIST_DIR}/make-rpm.cmake
  COMMENT "Making ${rpm}"
  VERBATIM)
add_custom_target(rpm DEPENDS ${rpm})

set(here ${CMAKE_CURRENT_LIST_DIR})
add_check(NAME rpm.rpmlint-files-arch LABELS rpm MAKES rpm NEEDS rpmlint rpm rpm2cpio cpio readelf
          COMMAND ${here}/check-rpm ${rpm})
if(NOT CMAKE_CROSSCOMPILING)
  add_check(NAME rpm.installed-and-removed LABELS rpm installed root ROOT MAKES rpm NEEDS rpm man
            COMMAND ${here}/rpm-installed ${rpm})
  foreach(case file-left italian-unmarked)
    add_check(NAME rpm.installed-refuses-${case} LABELS rpm installed root ROOT MAKES rpm
              NEEDS rpm rpmbuild man
              COMMAND ${here}/refusals_test.sh ${case} ${static_tarball}
                      ${CMAKE_CURRENT_BINARY_DIR}/libro.rpmbuild ${rpm})
  endforeach()
  set_tests_properties(rpm.installed-refuses-file-left PROPERTIES
                       PASS_REGULAR_EXPRESSION "rpm -e left: \\./usr/share/libro-left")
  set_tests_properties(rpm.installed-refuses-italian-unmarked PROPERTIES
                       PASS_REGULAR_EXPRESSION "the Italian page installed under %_install_langs en")
endif()
