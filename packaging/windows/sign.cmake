# Signs a Windows program in place with Authenticode, SHA-256, by
# osslsigncode: run as `cmake -P` by the build for libro.exe, and by
# makensis for the uninstaller and the installer it writes.
#   CERT  the PEM certificate, its chain after it    KEY  its PEM private key
#   TIMESTAMP  an RFC 3161 server that dates the signature, or empty
#   FILE  the program; without it, only the two files are checked, as the
#         release does before it builds anything
# Only the paths pass through here: neither key nor certificate is ever
# printed or copied.
foreach(program openssl osslsigncode)
  find_program(${program}_path ${program})
  if(NOT ${program}_path)
    message(FATAL_ERROR "Signing the Windows programs needs ${program} (on Debian: apt-get "
                        "install ${program})")
  endif()
endforeach()

# The public key a PEM file holds: `kind` is x509 for a certificate, pkey
# for a private key, which must need no passphrase, as nobody is there to
# type one.
function(public_key variable file kind what)
  if(file STREQUAL "")
    message(FATAL_ERROR "${variable} is empty: to sign the Windows programs, set both "
                        "LIBRO_WINDOWS_CERT and LIBRO_WINDOWS_KEY; to leave them unsigned, "
                        "neither")
  endif()
  if(NOT EXISTS "${file}" OR IS_DIRECTORY "${file}")
    message(FATAL_ERROR "${variable} names no file: ${file}")
  endif()
  set(options -pubkey -noout)
  if(kind STREQUAL "pkey")
    set(options -pubout -passin pass:)
  endif()
  execute_process(COMMAND ${openssl_path} ${kind} -in ${file} ${options}
                  RESULT_VARIABLE failed OUTPUT_VARIABLE key ERROR_QUIET INPUT_FILE /dev/null)
  if(failed)
    message(FATAL_ERROR "${variable} holds no ${what}: ${file}")
  endif()
  set(${variable}_public "${key}" PARENT_SCOPE)
endfunction()
public_key(LIBRO_WINDOWS_CERT "${CERT}" x509 "PEM certificate")
public_key(LIBRO_WINDOWS_KEY "${KEY}" pkey "PEM private key without a passphrase")
if(NOT LIBRO_WINDOWS_CERT_public STREQUAL LIBRO_WINDOWS_KEY_public)
  message(FATAL_ERROR "LIBRO_WINDOWS_KEY is not the key of the certificate in "
                      "LIBRO_WINDOWS_CERT: ${KEY} does not match ${CERT}")
endif()
if(NOT DEFINED FILE)
  return()
endif()

set(timestamp "")
if(TIMESTAMP)
  set(timestamp -ts ${TIMESTAMP})
endif()
# Signed beside itself, then put in its place: a signature that fails
# leaves the program as it was.
execute_process(
  COMMAND ${osslsigncode_path} sign -certs ${CERT} -key ${KEY} -h sha256 -n libro ${timestamp}
          -in ${FILE} -out ${FILE}.signed
  RESULT_VARIABLE failed OUTPUT_VARIABLE output ERROR_VARIABLE output INPUT_FILE /dev/null)
if(failed)
  file(REMOVE ${FILE}.signed)
  message(FATAL_ERROR "Signing ${FILE} failed:\n${output}")
endif()
file(RENAME ${FILE}.signed ${FILE})
