# The field table of src/book.h as CMake variables, for the manual pages the
# build writes from it and the console tests of tests/console_windows.sh:
# for each field (ISBN, TITLE, AUTHOR, PUBLISHER, PRICE, PAGES)
# LIBRO_<FIELD>_PROMPT and LIBRO_<FIELD>_LABEL (its name as the record prints
# it), for each text field LIBRO_<FIELD>_LIMIT, LIBRO_PRICE_ABOVE,
# LIBRO_PRICE_MOST, LIBRO_PAGES_LEAST and LIBRO_PAGES_MOST, and the manual
# pages' example of a price made from the two prices (below). Each line must
# be found, or configure stops naming it: a table rewritten in another form
# is read anew here, never taken for what it was. unit_tests holds the pages
# made from these to the table the program is compiled with.
file(READ ${PROJECT_SOURCE_DIR}/src/book.h field_table)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/book.h)

function(field_table_line pattern what)
  if(NOT field_table MATCHES "${pattern}")
    message(FATAL_ERROR "src/book.h: no line of the field table gives ${what}")
  endif()
  foreach(group 1 2 3)
    set(CMAKE_MATCH_${group} "${CMAKE_MATCH_${group}}" PARENT_SCOPE)
  endforeach()
endfunction()

# Any spacing, as a line of the table may be wrapped: a quoted text, a comma,
# a number.
set(space "[ \t\r\n]*")
set(text "${space}\"([^\"]*)\"${space}")
set(name_text "${space}\"([^\":]*):")
foreach(field isbn title author publisher price pages)
  string(TOUPPER ${field} name)
  if(field MATCHES "^(price|pages)$")
    field_table_line("NumberField${space}${field}${space}{${text},${name_text}"
                     "the ${field} field")
    set(label "${CMAKE_MATCH_2}")
  else()
    set(limit "${space}([0-9]+)${space}")
    field_table_line("TextField${space}${field}${space}{${text},${limit},${name_text}"
                     "the ${field} field")
    set(LIBRO_${name}_LIMIT ${CMAKE_MATCH_2})
    set(label "${CMAKE_MATCH_3}")
  endif()
  set(LIBRO_${name}_PROMPT "${CMAKE_MATCH_1}")
  set(LIBRO_${name}_LABEL "${label}")
endforeach()

# The numbers as a reader writes them: 0.0F is 0.
foreach(number price_above price_most pages_least pages_most)
  string(TOUPPER ${number} name)
  field_table_line("[ \t\r\n]${number}${space}=${space}([0-9.]+)F?${space};" "${number}")
  string(REGEX REPLACE "\\.0*$" "" LIBRO_${name} "${CMAKE_MATCH_1}")
endforeach()

# The manual pages' example of a price judged as typed, not as printed, at
# the two ends of the range: LIBRO_PRICE_JUST_ABOVE, a digit past the cents
# of the least, is kept though it prints as LIBRO_PRICE_ABOVE_PRINTED;
# LIBRO_PRICE_JUST_PAST, 4 past the cents of the most, is refused though it
# prints as LIBRO_PRICE_MOST_PRINTED.
foreach(end ABOVE MOST)
  set(price_end "${LIBRO_PRICE_${end}}")
  if(NOT price_end MATCHES "^[0-9]+(\\.[0-9]?[0-9]?)?$")
    message(FATAL_ERROR "src/book.h: the price's ${price_end} has more than two decimals, "
                        "which man/*.1.in's example of a price printed with two takes it to have")
  endif()
  string(REGEX MATCH "^[0-9]+" euros "${price_end}")
  string(REGEX MATCH "[.][0-9]*" cents "${price_end}")
  string(SUBSTRING "${cents}000" 1 2 cents)
  set(LIBRO_PRICE_${end}_PRINTED "${euros}.${cents}")
endforeach()
set(LIBRO_PRICE_JUST_ABOVE "${LIBRO_PRICE_ABOVE_PRINTED}1")
set(LIBRO_PRICE_JUST_PAST "${LIBRO_PRICE_MOST_PRINTED}4")
