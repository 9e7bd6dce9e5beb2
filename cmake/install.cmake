# What an install puts where: the program and its manual page in English and
# in Italian (packaging/deb/deb.cmake adds the Debian copyright and changelog).
include(GNUInstallDirs)
# Directories get the usual modes whatever the umask of whoever installs.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# The pages are written from the facts they state: the field table's limits,
# prompts and names, the record of tests/record as the program prints it,
# the release's date and the license's copyright.
include(cmake/field-table.cmake)

# Text as roff shows it literally: a backslash and a minus sign escaped.
function(roff_literal text out)
  string(REPLACE "\\" "\\e" text "${text}")
  string(REPLACE "-" "\\-" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# The record's input as the printf command that types it, and what the
# program prints for it, its long line of prompts broken at spaces to fit
# the page.
file(READ tests/record/input record_input)
string(REPLACE "\n" "\\n" record_input "${record_input}")
roff_literal("${record_input}" LIBRO_RECORD_INPUT)
file(READ tests/record/transcript record_transcript)
string(REGEX MATCHALL "[^\n]*\n" record_lines "${record_transcript}")
set(LIBRO_RECORD_TRANSCRIPT "")
foreach(line IN LISTS record_lines)
  string(REGEX REPLACE "\n$" "" line "${line}")
  set(row "")
  string(REPLACE " " ";" words "${line}")
  foreach(word IN LISTS words)
    string(LENGTH "${row} ${word}" width)
    if(NOT row STREQUAL "" AND width GREATER 70)
      string(APPEND LIBRO_RECORD_TRANSCRIPT "${row}\n")
      set(row "${word}")
    elseif(NOT row STREQUAL "")
      string(APPEND row " ${word}")
    else()
      set(row "${word}")
    endif()
  endforeach()
  string(APPEND LIBRO_RECORD_TRANSCRIPT "${row}\n")
endforeach()
roff_literal("${LIBRO_RECORD_TRANSCRIPT}" LIBRO_RECORD_TRANSCRIPT)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS tests/record/input
                                                               tests/record/transcript)

# The prices as Italian writes them, with a decimal comma.
foreach(price MOST JUST_ABOVE JUST_PAST)
  string(REPLACE "." "," LIBRO_PRICE_${price}_IT "${LIBRO_PRICE_${price}}")
endforeach()

configure_file(man/libro.1.in man/libro.1 @ONLY)
configure_file(man/it/libro.1.in man/it/libro.1 @ONLY)
install(TARGETS libro RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/man/libro.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/man/it/libro.1
        DESTINATION ${CMAKE_INSTALL_MANDIR}/it/man1)
