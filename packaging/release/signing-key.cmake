# The fingerprint of the key that signs a release, included by the release:
#   signing_fingerprint(<key> <pinned> <pinned_in> <variable>)
# sets <variable> to the fingerprint of the one secret key of gpg's that
# <key> names (a fingerprint, ID or e-mail address), and stops the release
# if <key> names none, or more than one, or one other than <pinned> (as gpg
# shows fingerprints, in any case, spaces or not; empty: any key), naming
# both and <pinned_in>, where <pinned> was set.
function(signing_fingerprint key pinned pinned_in variable)
  find_program(GPG gpg REQUIRED)
  execute_process(COMMAND ${GPG} --batch --with-colons --list-secret-keys -- ${key}
                  RESULT_VARIABLE failed OUTPUT_VARIABLE keys ERROR_VARIABLE keys)
  if(failed)
    message(FATAL_ERROR "LIBRO_SIGNING_KEY=${key} names no secret key of gpg's:\n${keys}")
  endif()
  # A key's own fingerprint follows its line; its subkeys' follow theirs.
  string(REGEX MATCHALL "(^|\n)sec:[^\n]*\nfpr:+[0-9A-F]+" primaries "${keys}")
  list(LENGTH primaries count)
  if(NOT count EQUAL 1)
    message(FATAL_ERROR "LIBRO_SIGNING_KEY=${key} names ${count} keys: name one, by its fingerprint")
  endif()
  string(REGEX MATCH "[0-9A-F]+$" fingerprint "${primaries}")
  string(REPLACE " " "" pinned "${pinned}")
  string(TOUPPER "${pinned}" pinned)
  if(pinned AND NOT fingerprint STREQUAL pinned)
    message(FATAL_ERROR "LIBRO_SIGNING_KEY=${key} is the key ${fingerprint}, not ${pinned}, "
                        "the project's (${pinned_in}): nothing is signed")
  endif()
  set(${variable} ${fingerprint} PARENT_SCOPE)
endfunction()
