# The changelog's reader, `cmake -P` with CHANGELOG_CMAKE (the file tested),
# SCRATCH (a directory of its own) and CASE:
#   dates    every month's first, middle and last day, leap days and
#            century years, dated (as Debian and RPM write dates) and
#            counted as GNU date does
#   entries  a changelog of three entries: the newest, first, gives the
#            version and the date, and each entry keeps its own date, in
#            Debian's changelog and in RPM's
#   bad_heading, no_entry  a changelog the reader refuses, with its reason
include(${CHANGELOG_CMAKE})
file(REMOVE_RECURSE ${SCRATCH})
file(MAKE_DIRECTORY ${SCRATCH})

function(expect_equal what actual expected)
  if(NOT actual STREQUAL expected)
    message(FATAL_ERROR "${what}:\n  is       \"${actual}\"\n  expected \"${expected}\"")
  endif()
endfunction()

# The reader must stop on this changelog, saying why. CMake wraps the lines
# of a message that grow long, as a long build path makes them, so the words
# are compared with the wrapping undone.
function(expect_refusal changelog reason)
  file(WRITE ${SCRATCH}/CHANGELOG.md "${changelog}")
  file(WRITE ${SCRATCH}/read.cmake "include(\"${CHANGELOG_CMAKE}\")
read_changelog(\"${SCRATCH}/CHANGELOG.md\" \"Somebody <somebody@example.org>\"
               \"${SCRATCH}/changelog\" \"${SCRATCH}/changelog.rpm\")\n")
  execute_process(COMMAND ${CMAKE_COMMAND} -P ${SCRATCH}/read.cmake RESULT_VARIABLE status
                  ERROR_VARIABLE said)
  string(REGEX REPLACE "[ \n]+" " " said "${said}")
  string(FIND "${said}" "${reason}" at)
  if(status EQUAL 0 OR at EQUAL -1)
    message(FATAL_ERROR "the reader did not refuse with \"${reason}\" (status ${status}): ${said}")
  endif()
endfunction()

# What GNU date says of each of the dates, one line each, in the C locale.
function(gnu_date dates format out)
  string(REPLACE ";" "\n" listing "${dates}")
  file(WRITE ${SCRATCH}/dates "${listing}\n")
  execute_process(COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C TZ=UTC
                          date -u -f ${SCRATCH}/dates "${format}"
                  OUTPUT_VARIABLE lines OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  string(REPLACE "\n" ";" lines "${lines}")
  set(${out} "${lines}" PARENT_SCOPE)
endfunction()

if(CASE STREQUAL "dates")
  set(dates "")
  foreach(year 1970 1999 2000 2024 2026 2027 2100)
    foreach(month RANGE 1 12)
      # The month's last day: the day before the next month's first.
      if(month EQUAL 12)
        math(EXPR next_year "${year} + 1")
        days_since_epoch(${next_year} 1 1 next)
      else()
        math(EXPR next_month "${month} + 1")
        days_since_epoch(${year} ${next_month} 1 next)
      endif()
      days_since_epoch(${year} ${month} 1 first)
      math(EXPR last "${next} - ${first}")
      foreach(day 1 15 ${last})
        list(APPEND dates "${year}-${month}-${day}")
      endforeach()
    endforeach()
  endforeach()
  gnu_date("${dates}" "+%a, %-d %b %Y 00:00:00 +0000" debian_dates)
  gnu_date("${dates}" "+%a %b %-d %Y" rpm_dates)
  gnu_date("${dates}" "+%s" epochs)
  foreach(date expected_debian expected_rpm expected_epoch IN ZIP_LISTS dates debian_dates rpm_dates
                                                                        epochs)
    string(REPLACE "-" ";" parts "${date}")
    list(GET parts 0 year)
    list(GET parts 1 month)
    list(GET parts 2 day)
    debian_date(${year} ${month} ${day} debian)
    expect_equal("the Debian date of ${date}" "${debian}" "${expected_debian}")
    rpm_date(${year} ${month} ${day} rpm)
    expect_equal("the RPM date of ${date}" "${rpm}" "${expected_rpm}")
    days_since_epoch(${year} ${month} ${day} days)
    math(EXPR epoch "${days} * 86400")
    expect_equal("the seconds of ${date}" "${epoch}" "${expected_epoch}")
  endforeach()
  list(LENGTH dates count)
  message(STATUS "${count} dates as GNU date gives them")
elseif(CASE STREQUAL "entries")
  file(WRITE ${SCRATCH}/CHANGELOG.md [[
# Changelog

## 1.2.0 - 2027-01-05

- The newest entry.

## 1.1.0 - 2026-02-28

- A change on two lines,
  the second indented.
- Another change.

## 1.0.0 - 2025-03-01

- The first release.
]])
  read_changelog(${SCRATCH}/CHANGELOG.md "Somebody <somebody@example.org>" ${SCRATCH}/changelog
                 ${SCRATCH}/changelog.rpm)
  expect_equal("the version" "${LIBRO_RELEASE_VERSION}" "1.2.0")
  gnu_date("2027-01-05" "+%s" newest)
  expect_equal("the release date" "${LIBRO_RELEASE_EPOCH}" "${newest}")
  file(READ ${SCRATCH}/changelog debian)
  expect_equal("the Debian changelog" "${debian}" [[
libro (1.2.0) unstable; urgency=medium

  * The newest entry.

 -- Somebody <somebody@example.org>  Tue, 5 Jan 2027 00:00:00 +0000

libro (1.1.0) unstable; urgency=medium

  * A change on two lines,
    the second indented.
  * Another change.

 -- Somebody <somebody@example.org>  Sat, 28 Feb 2026 00:00:00 +0000

libro (1.0.0) unstable; urgency=medium

  * The first release.

 -- Somebody <somebody@example.org>  Sat, 1 Mar 2025 00:00:00 +0000
]])
  file(READ ${SCRATCH}/changelog.rpm rpm)
  expect_equal("the RPM changelog" "${rpm}" [[
* Tue Jan 5 2027 Somebody <somebody@example.org> - 1.2.0-1
- The newest entry.

* Sat Feb 28 2026 Somebody <somebody@example.org> - 1.1.0-1
- A change on two lines,
  the second indented.
- Another change.

* Sat Mar 1 2025 Somebody <somebody@example.org> - 1.0.0-1
- The first release.
]])
elseif(CASE STREQUAL "bad_heading")
  expect_refusal("# Changelog\n\n## 1.0.0 - 2026-1-5\n\n- A change.\n"
                 "an entry is \"## <version> - <YYYY-MM-DD>\", not \"## 1.0.0 - 2026-1-5\"")
elseif(CASE STREQUAL "no_entry")
  expect_refusal("# Changelog\n\n- A change with no entry.\n"
                 "has no entry \"## <version> - <YYYY-MM-DD>\"")
else()
  message(FATAL_ERROR "no case ${CASE}")
endif()
