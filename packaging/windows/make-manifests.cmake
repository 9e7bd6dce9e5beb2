# Writes the scoop and winget manifests of the ZIP and installer in DIST,
# named by their hashes, run as `cmake -P` with:
#   SETTINGS  the release's settings (packaging/release/settings.cmake)
#   DIST      where libro-VERSION-win64.zip and .exe are, and the manifests go
include(${SETTINGS})
file(SHA256 ${DIST}/libro-${VERSION}-win64.zip ZIP_SHA256)
file(SHA256 ${DIST}/libro-${VERSION}-win64.exe INSTALLER_SHA256)
string(TOUPPER ${ZIP_SHA256} ZIP_SHA256_UPPER)
string(TOUPPER ${INSTALLER_SHA256} INSTALLER_SHA256_UPPER)
set(ENV{SOURCE_DATE_EPOCH} ${EPOCH})
string(TIMESTAMP RELEASE_DATE "%Y-%m-%d" UTC)
# The description says it in English, then in Italian: "english / italiano".
string(REGEX MATCH "^(.*) / (.*)$" matched "${DESCRIPTION}")
if(NOT matched)
  message(FATAL_ERROR "The description is not \"English / italiano\": ${DESCRIPTION}")
endif()
set(DESCRIPTION_ENGLISH ${CMAKE_MATCH_1})
set(DESCRIPTION_ITALIAN ${CMAKE_MATCH_2})
file(GLOB templates RELATIVE ${CMAKE_CURRENT_LIST_DIR} ${CMAKE_CURRENT_LIST_DIR}/libro.json.in
     ${CMAKE_CURRENT_LIST_DIR}/libro.libro*.yaml.in)
foreach(template IN LISTS templates)
  string(REGEX REPLACE "\\.in$" "" manifest ${template})
  configure_file(${CMAKE_CURRENT_LIST_DIR}/${template} ${DIST}/${manifest} @ONLY)
endforeach()
