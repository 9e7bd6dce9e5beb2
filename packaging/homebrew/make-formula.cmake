# Makes the Homebrew formula, run as `cmake -P` with:
#   TARBALL      the source tarball it builds   URL     where it is fetched
#   OUTPUT       the libro.rb to write          DESCRIPTION, HOMEPAGE_URL
# The release names the published tarball; the `homebrew-formula` target
# names one made in the build, so that a Mac can install it as a user
# would, with `brew install --build-from-source`.
file(SHA256 ${TARBALL} TARBALL_SHA256)
set(TARBALL_URL ${URL})
# Homebrew's description starts with a capital letter.
string(SUBSTRING "${DESCRIPTION}" 0 1 first)
string(SUBSTRING "${DESCRIPTION}" 1 -1 rest)
string(TOUPPER "${first}" first)
set(FORMULA_DESCRIPTION "${first}${rest}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/libro.rb.in ${OUTPUT} @ONLY)
