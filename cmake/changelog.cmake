# CHANGELOG.md is the one source of the release: its newest entry,
# "## <version> - <YYYY-MM-DD>", gives the version, the date that every file
# of the packages carries (LIBRO_RELEASE_EPOCH, SOURCE_DATE_EPOCH where set)
# and the date of the manual pages (LIBRO_RELEASE_DATE, that entry's own),
# and the whole of it becomes the changelog in Debian's format that the
# package ships (build/changelog), and in RPM's for the RPM's build recipe
# (build/changelog.rpm).
include(${CMAKE_CURRENT_LIST_DIR}/read-changelog.cmake)
read_changelog(${CMAKE_CURRENT_SOURCE_DIR}/CHANGELOG.md "${LIBRO_CONTACT}"
               ${CMAKE_CURRENT_BINARY_DIR}/changelog ${CMAKE_CURRENT_BINARY_DIR}/changelog.rpm)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS CHANGELOG.md)
if(NOT LIBRO_RELEASE_VERSION VERSION_EQUAL PROJECT_VERSION)
  message(FATAL_ERROR "CHANGELOG.md's newest entry is ${LIBRO_RELEASE_VERSION}, but the project "
                      "is ${PROJECT_VERSION}: give both the same version")
endif()
utc_date(${LIBRO_RELEASE_EPOCH} "%Y-%m-%d" LIBRO_RELEASE_DATE)
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(LIBRO_RELEASE_EPOCH $ENV{SOURCE_DATE_EPOCH})
endif()
