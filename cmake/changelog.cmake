# CHANGELOG.md is the one source of the release: its newest entry,
# "## <version> - <YYYY-MM-DD>", gives the version and the date that every
# file of the packages carries, and the whole of it becomes the changelog in
# Debian's format that the package ships (build/changelog), and in RPM's for
# the RPM's build recipe (build/changelog.rpm). Configuring fails when the project's
# version is not the newest entry's.

# Days since 1970-01-01 of a civil date (H. Hinnant's days_from_civil).
function(days_since_epoch year month day out)
  # The year counted from March, so that a leap day ends it.
  if(month GREATER 2)
    set(y ${year})
    math(EXPR m "${month} - 3")
  else()
    math(EXPR y "${year} - 1")
    math(EXPR m "${month} + 9")
  endif()
  math(EXPR era "${y} / 400")
  math(EXPR yoe "${y} - ${era} * 400")
  math(EXPR doy "(153 * ${m} + 2) / 5 + ${day} - 1")
  math(EXPR doe "${yoe} * 365 + ${yoe} / 4 - ${yoe} / 100 + ${doy}")
  math(EXPR days "${era} * 146097 + ${doe} - 719468")
  set(${out} ${days} PARENT_SCOPE)
endfunction()

# The date as a Debian changelog writes it: "Tue, 22 Dec 2026 00:00:00 +0000".
function(debian_date year month day out)
  days_since_epoch(${year} ${month} ${day} days)
  math(EXPR weekday "(${days} + 4) % 7")
  set(weekdays Sun Mon Tue Wed Thu Fri Sat)
  list(GET weekdays ${weekday} weekday_name)
  math(EXPR month_index "${month} - 1")
  set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
  list(GET months ${month_index} month_name)
  math(EXPR day_number "${day}")
  set(${out} "${weekday_name}, ${day_number} ${month_name} ${year} 00:00:00 +0000" PARENT_SCOPE)
endfunction()

# The date as an RPM changelog writes it: "Tue Dec 22 2026".
function(rpm_date year month day out)
  debian_date(${year} ${month} ${day} date)
  string(REGEX REPLACE "^(...), ([0-9]+) (...) ([0-9]+) .*" "\\1 \\3 \\2 \\4" date "${date}")
  set(${out} "${date}" PARENT_SCOPE)
endfunction()

# Sets LIBRO_RELEASE_VERSION, LIBRO_RELEASE_EPOCH (midnight UTC of the
# newest entry's date) and writes the Debian changelog to `debian_changelog`
# and the RPM one (each version released as its first build, "-1") to
# `rpm_changelog`.
function(read_changelog markdown maintainer debian_changelog rpm_changelog)
  file(STRINGS ${markdown} lines)
  set(entry_pattern "^## ([0-9][0-9.]*) - ([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])$")
  set(debian "")
  set(rpm "")
  set(trailer "")
  unset(newest_version)
  foreach(line IN LISTS lines)
    if(line MATCHES "${entry_pattern}")
      set(version ${CMAKE_MATCH_1})
      debian_date(${CMAKE_MATCH_2} ${CMAKE_MATCH_3} ${CMAKE_MATCH_4} date)
      if(NOT DEFINED newest_version)
        set(newest_version ${version})
        days_since_epoch(${CMAKE_MATCH_2} ${CMAKE_MATCH_3} ${CMAKE_MATCH_4} days)
        math(EXPR newest_epoch "${days} * 86400")
      endif()
      rpm_date(${CMAKE_MATCH_2} ${CMAKE_MATCH_3} ${CMAKE_MATCH_4} rpm_day)
      string(APPEND debian "${trailer}libro (${version}) unstable; urgency=medium\n\n")
      set(trailer "\n -- ${maintainer}  ${date}\n\n")
      if(rpm)
        string(APPEND rpm "\n")
      endif()
      string(APPEND rpm "* ${rpm_day} ${maintainer} - ${version}-1\n")
    elseif(line MATCHES "^- (.*)")
      string(APPEND debian "  * ${CMAKE_MATCH_1}\n")
      string(APPEND rpm "- ${CMAKE_MATCH_1}\n")
    elseif(line MATCHES "^  (.*)")
      string(APPEND debian "    ${CMAKE_MATCH_1}\n")
      string(APPEND rpm "  ${CMAKE_MATCH_1}\n")
    elseif(line MATCHES "^## ")
      message(FATAL_ERROR "${markdown}: an entry is \"## <version> - <YYYY-MM-DD>\", not \"${line}\"")
    endif()
  endforeach()
  if(NOT DEFINED newest_version)
    message(FATAL_ERROR "${markdown} has no entry \"## <version> - <YYYY-MM-DD>\"")
  endif()
  string(REGEX REPLACE "\n\n$" "\n" trailer "${trailer}")
  file(WRITE ${debian_changelog} "${debian}${trailer}")
  file(WRITE ${rpm_changelog} "${rpm}")
  set(LIBRO_RELEASE_VERSION ${newest_version} PARENT_SCOPE)
  set(LIBRO_RELEASE_EPOCH ${newest_epoch} PARENT_SCOPE)
endfunction()

# A script (the tests of this file) takes the functions alone.
if(CMAKE_SCRIPT_MODE_FILE)
  return()
endif()

read_changelog(${CMAKE_CURRENT_SOURCE_DIR}/CHANGELOG.md "${LIBRO_CONTACT}"
               ${CMAKE_CURRENT_BINARY_DIR}/changelog ${CMAKE_CURRENT_BINARY_DIR}/changelog.rpm)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS CHANGELOG.md)
if(NOT LIBRO_RELEASE_VERSION VERSION_EQUAL PROJECT_VERSION)
  message(FATAL_ERROR "CHANGELOG.md's newest entry is ${LIBRO_RELEASE_VERSION}, but the project "
                      "is ${PROJECT_VERSION}: give both the same version")
endif()
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(LIBRO_RELEASE_EPOCH $ENV{SOURCE_DATE_EPOCH})
endif()
