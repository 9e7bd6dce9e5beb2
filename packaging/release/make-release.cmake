# Makes the release: every package built from the source tarball alone, the
# manifests, the formula and the bill of materials, with SHA256SUMS over them.
#   cmake -DSETTINGS=<release-settings.cmake> -DWORK=<scratch> -DDIST=<dist> -P make-release.cmake
# Signed as LIBRO_SIGNING_KEY, LIBRO_SIGNING_FINGERPRINT, LIBRO_WINDOWS_CERT,
# LIBRO_WINDOWS_KEY and LIBRO_WINDOWS_TIMESTAMP say (docs/release.md).
include(${SETTINGS})
get_filename_component(SOURCE_DIR ${CMAKE_CURRENT_LIST_DIR}/../.. ABSOLUTE)
set(name libro-${VERSION})
file(REMOVE_RECURSE ${WORK} ${DIST})
file(MAKE_DIRECTORY ${WORK} ${DIST})

# The key that signs, known before anything is built: the one whose
# fingerprint users are told, or any while none is pinned.
include(${CMAKE_CURRENT_LIST_DIR}/signing-key.cmake)
if(DEFINED ENV{LIBRO_SIGNING_FINGERPRINT})
  set(SIGNING_FINGERPRINT "$ENV{LIBRO_SIGNING_FINGERPRINT}")
  set(pinned_in "LIBRO_SIGNING_FINGERPRINT")
else()
  set(pinned_in "CMakeLists.txt")
endif()
set(signing_key "$ENV{LIBRO_SIGNING_KEY}")
if(signing_key)
  find_program(GPG gpg REQUIRED)
  signing_fingerprint("${signing_key}" "${SIGNING_FINGERPRINT}" ${pinned_in} fingerprint)
endif()

# Runs a command, quiet unless it fails.
function(run what)
  message(STATUS "${what}")
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE failed OUTPUT_VARIABLE output
                  ERROR_VARIABLE output)
  if(failed)
    message(FATAL_ERROR "${what} failed:\n${output}")
  endif()
endfunction()

# A certificate and key that cannot sign stop the release here, before
# anything is built, with dist/ left empty.
set(windows_signing "")
if(NOT "$ENV{LIBRO_WINDOWS_CERT}$ENV{LIBRO_WINDOWS_KEY}" STREQUAL "")
  foreach(file CERT KEY)
    set(${file} "$ENV{LIBRO_WINDOWS_${file}}")
    if(NOT ${file} STREQUAL "")
      file(REAL_PATH "${${file}}" ${file} BASE_DIRECTORY ${SOURCE_DIR})
    endif()
  endforeach()
  run("Checking the certificate and key that sign the Windows programs" ${CMAKE_COMMAND}
      -DCERT=${CERT} -DKEY=${KEY} -P ${SOURCE_DIR}/packaging/windows/sign.cmake)
  set(windows_signing -DLIBRO_WINDOWS_CERT=${CERT} -DLIBRO_WINDOWS_KEY=${KEY}
                      -DLIBRO_WINDOWS_TIMESTAMP=$ENV{LIBRO_WINDOWS_TIMESTAMP})
endif()

# The source tarball.
set(tarball ${DIST}/${name}.tar.gz)
run("Making ${name}.tar.gz" ${CMAKE_COMMAND} -DSOURCE_DIR=${SOURCE_DIR} -DOUTPUT=${tarball}
    -DNAME=${name} -DEPOCH=${EPOCH} -P ${CMAKE_CURRENT_LIST_DIR}/make-tarball.cmake)
file(ARCHIVE_EXTRACT INPUT ${tarball} DESTINATION ${WORK}/unpacked)
set(source ${WORK}/unpacked/${name})

# Builds the tarball with one of its presets, without tests and with the
# options given, makes the targets given and copies the files they make
# (names or globs, in the build) to the release.
#   build_release(<preset> [OPTIONS <-Dvar=value>...] TARGETS <target>... FILES <file>...)
function(build_release preset)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "OPTIONS;TARGETS;FILES")
  set(build ${WORK}/${preset})
  run("Configuring ${preset}" ${CMAKE_COMMAND} -S ${source} --preset ${preset} -B ${build}
      -DBUILD_TESTING=OFF ${arg_OPTIONS})
  run("Building ${preset}" ${CMAKE_COMMAND} --build ${build} --target ${arg_TARGETS})
  foreach(pattern IN LISTS arg_FILES)
    file(GLOB files ${build}/${pattern})
    if(NOT files)
      message(FATAL_ERROR "${preset} made no ${pattern}")
    endif()
    file(COPY ${files} DESTINATION ${DIST})
  endforeach()
endfunction()

# Linux: every architecture of the table, by its preset, the Debian
# package, and the static program as a tarball and as an RPM.
include(${source}/cmake/processor-name.cmake)
foreach(line IN LISTS processor_names)
  string(REGEX MATCH "^[^ ]+" preset "${line}")
  build_release(${preset} OPTIONS -DLIBRO_STATIC=ON TARGETS deb static-tarball rpm
                FILES libro_${VERSION}_*.deb libro-${VERSION}-linux-*.tar.gz
                      libro-${VERSION}-1.*.rpm)
endforeach()

# WebAssembly: libro.wasm, named for the release, and the page that runs
# it in a browser.
build_release(wasi TARGETS web FILES ${name}-web.zip)
file(COPY_FILE ${WORK}/wasi/libro.wasm ${DIST}/${name}-wasi.wasm)
file(CHMOD ${DIST}/${name}-wasi.wasm PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)

# Windows: the ZIP and the installer, signed when a certificate is given,
# then the scoop and winget manifests that install them, with the hashes of
# the files as released and the release's date.
set(zip ${name}-win64.zip)
set(installer ${name}-win64.exe)
build_release(windows OPTIONS ${windows_signing} TARGETS zip installer FILES ${zip} ${installer})
run("Making the scoop and winget manifests" ${CMAKE_COMMAND} -DSETTINGS=${SETTINGS} -DDIST=${DIST}
    -P ${source}/packaging/windows/make-manifests.cmake)

# Homebrew: the formula that builds the source tarball, fetched from its
# address.
run("Making libro.rb" ${CMAKE_COMMAND} -DSETTINGS=${SETTINGS} -DTARBALL=${tarball}
    -DURL=${DOWNLOAD_URL}/${VERSION}/${name}.tar.gz -DOUTPUT=${DIST}/libro.rb
    -P ${source}/packaging/homebrew/make-formula.cmake)

# With a key: every RPM signed by it, for rpm and dnf to check, and the
# public key published beside them, for users to import.
if(signing_key)
  find_program(RPMSIGN rpmsign REQUIRED)
  file(GLOB rpms ${DIST}/*.rpm)
  # Debian's rpm names gpg2, which Debian calls gpg.
  run("Signing the RPMs with ${fingerprint}" ${RPMSIGN} --addsign --define "__gpg ${GPG}"
      --define "_gpg_name ${fingerprint}" ${rpms})
  # Minimal: the key and its own signatures, not those others have put on it.
  run("Exporting ${fingerprint}" ${GPG} --batch --armor --export-options export-minimal
      --output ${DIST}/libro-signing-key.asc --export ${fingerprint})
endif()

# The APT and RPM repositories (packaging/deb/make-apt-repository,
# packaging/rpm/make-rpm-repository), in apt/ and rpm/, of the packages
# above, the RPMs as signed; signed by the same key, or unsigned without one.
set(repository_key "")
if(signing_key)
  set(repository_key ${fingerprint})
endif()
run("Making the APT repository" ${source}/packaging/deb/make-apt-repository ${DIST} ${EPOCH}
    ${repository_key})
run("Making the RPM repository" ${source}/packaging/rpm/make-rpm-repository ${DIST} ${EPOCH}
    ${repository_key})

# The bill of materials, over every file so far.
run("Making ${name}.spdx.json" ${CMAKE_COMMAND} -DSETTINGS=${SETTINGS} -DDIST=${DIST}
    -DSOURCE=${source} -DOUTPUT=${DIST}/${name}.spdx.json -P ${CMAKE_CURRENT_LIST_DIR}/make-sbom.cmake)

# SHA256SUMS, as sha256sum writes it: `sha256sum -c SHA256SUMS` checks all.
file(GLOB_RECURSE released RELATIVE ${DIST} ${DIST}/*)
list(SORT released)
set(sums "")
foreach(file IN LISTS released)
  file(SHA256 ${DIST}/${file} sum)
  string(APPEND sums "${sum}  ${file}\n")
endforeach()
file(WRITE ${DIST}/SHA256SUMS "${sums}")

# What a publisher must know before putting the files out.
set(placeholders "")
foreach(address HOMEPAGE_URL DOWNLOAD_URL CONTACT)
  if(${address} MATCHES "example\\.(org|com|net)")
    string(APPEND placeholders "\n  ${address} = ${${address}}")
  endif()
endforeach()
if(placeholders)
  message(WARNING "The release names placeholder addresses, set in CMakeLists.txt: the "
                  "manifests, the packages and the manual pages point nowhere real:"
                  "${placeholders}")
endif()
# Made, as LIBRO_RELEASE_UNCOMMITTED asked, with uncommitted changes, which
# the tarball's COMMIT names.
if(EXISTS ${source}/COMMIT)
  file(STRINGS ${source}/COMMIT commit LIMIT_COUNT 1)
  if(commit MATCHES " with uncommitted changes ")
    message(WARNING "The release is not of a commit alone: ${commit}")
  endif()
endif()
if(windows_signing)
  message(STATUS "The Windows programs are signed with the certificate in ${CERT}")
else()
  message(STATUS "The Windows programs are unsigned: LIBRO_WINDOWS_CERT and LIBRO_WINDOWS_KEY "
                 "name no certificate")
endif()
if(NOT SIGNING_FINGERPRINT)
  message(WARNING "No signing key is pinned (LIBRO_SIGNING_FINGERPRINT, in CMakeLists.txt or "
                  "the environment): users have no fingerprint to check a signature against")
endif()
if(signing_key)
  run("Signing SHA256SUMS with ${fingerprint}" ${CMAKE_COMMAND} -DSUMS=${DIST}/SHA256SUMS
      -DKEY=${fingerprint} -P ${CMAKE_CURRENT_LIST_DIR}/sign-release.cmake)
  message(STATUS "The release is in ${DIST}, signed by ${fingerprint}: the RPMs, the APT "
                 "and RPM repositories, and SHA256SUMS in SHA256SUMS.asc, with the key in "
                 "libro-signing-key.asc")
else()
  message(STATUS "The release is in ${DIST}, unsigned: LIBRO_SIGNING_KEY names no key, and "
                 "neither the RPMs, the APT and RPM repositories nor SHA256SUMS are signed: "
                 "apt and dnf refuse the repositories unless told to trust them")
endif()
