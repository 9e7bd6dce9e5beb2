# Makes the Homebrew formula OUTPUT that builds TARBALL, fetched from URL:
#   cmake -DSETTINGS=<release-settings.cmake> -DTARBALL=<file> -DURL=<url> -DOUTPUT=<libro.rb> -P make-formula.cmake
# The release names the published tarball; the `homebrew-formula` target
# names one made in the build, so that a Mac can install it as a user
# would, with `brew install --build-from-source`.
include(${SETTINGS})
file(SHA256 ${TARBALL} TARBALL_SHA256)
set(TARBALL_URL ${URL})
# Homebrew's description starts with a capital letter.
string(SUBSTRING "${DESCRIPTION}" 0 1 first)
string(SUBSTRING "${DESCRIPTION}" 1 -1 rest)
string(TOUPPER "${first}" first)
set(FORMULA_DESCRIPTION "${first}${rest}")
# The test block runs the one record of tests/record, its lines indented as
# in the heredocs that hold them.
foreach(part input transcript)
  file(READ ${CMAKE_CURRENT_LIST_DIR}/../../tests/record/${part} text)
  string(REGEX REPLACE "([^\n]+)" "      \\1" text "${text}")
  string(TOUPPER "RECORD_${part}" variable)
  set(${variable} "${text}")
endforeach()
configure_file(${CMAKE_CURRENT_LIST_DIR}/libro.rb.in ${OUTPUT} @ONLY)
