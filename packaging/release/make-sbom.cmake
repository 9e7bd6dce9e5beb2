# Writes the release's software bill of materials, once every other file of
# the release is in DIST, as the SPDX 2.3 JSON file OUTPUT there:
#   cmake -DSETTINGS=<release-settings.cmake> -DDIST=<dist> -DSOURCE=<the tarball unpacked>
#         -DOUTPUT=<file> -P make-sbom.cmake
# SPDX rather than CycloneDX: the licenses are named as SPDX names them
# already, its JSON schema is one file, and it describes released files by
# their digests, which is what this document is for. The files are those in
# DIST, whatever they are, with their SHA-1 (which SPDX 2.3 asks of every
# file) and SHA-256. Everything in it comes from the release itself (its
# date, its version, its files, the commit its tarball's COMMIT names), so
# that it is the same bytes from every release of one version.
include(${SETTINGS})
set(ENV{SOURCE_DATE_EPOCH} ${EPOCH})
string(TIMESTAMP created "%Y-%m-%dT%H:%M:%SZ" UTC)

# A JSON string of any text.
function(json_string variable text)
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REPLACE "\"" "\\\"" text "${text}")
  string(REPLACE "\n" "\\n" text "${text}")
  string(REPLACE "\t" "\\t" text "${text}")
  set(${variable} "\"${text}\"" PARENT_SCOPE)
endfunction()

# SPDX names an organization as "Organization: name (e-mail)".
string(REGEX REPLACE "^(.*[^ ]) *<(.*)>$" "Organization: \\1 (\\2)" supplier "${CONTACT}")
get_filename_component(output_name ${OUTPUT} NAME)
set(release_url ${DOWNLOAD_URL}/${VERSION})

file(GLOB_RECURSE released RELATIVE ${DIST} ${DIST}/*)
list(REMOVE_ITEM released ${output_name})
list(SORT released)
set(files "")
set(has_files "")
set(relationships "")
set(sha1s "")
foreach(file IN LISTS released)
  file(SHA1 ${DIST}/${file} sha1)
  file(SHA256 ${DIST}/${file} sha256)
  list(APPEND sha1s ${sha1})
  string(REGEX REPLACE "[^A-Za-z0-9.-]" "-" id "SPDXRef-File-${file}")
  json_string(name "./${file}")
  string(APPEND files "    {
      \"SPDXID\": \"${id}\",
      \"fileName\": ${name},
      \"checksums\": [
        { \"algorithm\": \"SHA1\", \"checksumValue\": \"${sha1}\" },
        { \"algorithm\": \"SHA256\", \"checksumValue\": \"${sha256}\" }
      ]
    },
")
  string(APPEND has_files "        \"${id}\",\n")
endforeach()
string(REGEX REPLACE ",\n$" "\n" files "${files}")
string(REGEX REPLACE ",\n$" "\n" has_files "${has_files}")
# SPDX's verification code of a package: the SHA-1 of its files' SHA-1s,
# sorted and joined.
list(SORT sha1s)
string(JOIN "" sha1s ${sha1s})
string(SHA1 verification_code "${sha1s}")

# The commit the sources are, when they were made from a git clone.
set(source_info "")
if(EXISTS ${SOURCE}/COMMIT)
  file(STRINGS ${SOURCE}/COMMIT commit LIMIT_COUNT 1)
  json_string(source_info "The git commit ${commit}")
  set(source_info "\n      \"sourceInfo\": ${source_info},")
endif()
json_string(description "libro ${DESCRIPTION}")
json_string(copyright "${COPYRIGHT}")
json_string(supplier "${supplier}")
file(WRITE ${OUTPUT} "{
  \"spdxVersion\": \"SPDX-2.3\",
  \"dataLicense\": \"CC0-1.0\",
  \"SPDXID\": \"SPDXRef-DOCUMENT\",
  \"name\": \"libro-${VERSION}\",
  \"documentNamespace\": \"${release_url}/${output_name}\",
  \"creationInfo\": {
    \"created\": \"${created}\",
    \"creators\": [ ${supplier}, \"Tool: libro-release-${VERSION}\" ],
    \"comment\": \"Every file of the release but this one and the signature of SHA256SUMS, with the digests SHA256SUMS gives them.\"
  },
  \"packages\": [
    {
      \"SPDXID\": \"SPDXRef-Package-libro\",
      \"name\": \"libro\",
      \"versionInfo\": \"${VERSION}\",
      \"supplier\": ${supplier},
      \"originator\": ${supplier},
      \"downloadLocation\": \"${release_url}/libro-${VERSION}.tar.gz\",${source_info}
      \"homepage\": \"${HOMEPAGE_URL}\",
      \"description\": ${description},
      \"primaryPackagePurpose\": \"APPLICATION\",
      \"releaseDate\": \"${created}\",
      \"licenseConcluded\": \"MIT\",
      \"licenseDeclared\": \"MIT\",
      \"copyrightText\": ${copyright},
      \"filesAnalyzed\": true,
      \"packageVerificationCode\": { \"packageVerificationCodeValue\": \"${verification_code}\" },
      \"hasFiles\": [
${has_files}      ],
      \"comment\": \"The sources (libro-${VERSION}.tar.gz) and every program and package built from them alone. The npm packages in tests/web/package-lock.json run the page's browser tests: no released file holds or loads them.\"
    },
    {
      \"SPDXID\": \"SPDXRef-Package-cxx-standard-library\",
      \"name\": \"C++ standard library\",
      \"downloadLocation\": \"NOASSERTION\",
      \"filesAnalyzed\": false,
      \"primaryPackagePurpose\": \"LIBRARY\",
      \"comment\": \"The compiler's own: GCC's libstdc++ for Linux and Windows, LLVM's libc++ for WebAssembly, linked into the program.\"
    },
    {
      \"SPDXID\": \"SPDXRef-Package-c-library\",
      \"name\": \"C library\",
      \"downloadLocation\": \"NOASSERTION\",
      \"filesAnalyzed\": false,
      \"primaryPackagePurpose\": \"LIBRARY\",
      \"comment\": \"The platform's own: the system's glibc, loaded by the Debian packages' program; musl (glibc on riscv64) linked into the static program of the tarballs and RPMs; msvcrt.dll of Windows; wasi-libc linked into libro.wasm.\"
    }
  ],
  \"files\": [
${files}  ],
  \"relationships\": [
    { \"spdxElementId\": \"SPDXRef-DOCUMENT\", \"relationshipType\": \"DESCRIBES\", \"relatedSpdxElement\": \"SPDXRef-Package-libro\" },
    { \"spdxElementId\": \"SPDXRef-Package-libro\", \"relationshipType\": \"DEPENDS_ON\", \"relatedSpdxElement\": \"SPDXRef-Package-cxx-standard-library\" },
    { \"spdxElementId\": \"SPDXRef-Package-libro\", \"relationshipType\": \"DEPENDS_ON\", \"relatedSpdxElement\": \"SPDXRef-Package-c-library\" }
  ]
}
")
