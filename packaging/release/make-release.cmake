# Makes the release, run by the `release` target as `cmake -P` with:
#   SOURCE_DIR  the source tree           WORK   a scratch directory
#   DIST        where the release goes    VERSION, EPOCH  of the release
#   DESCRIPTION, PUBLISHER, COPYRIGHT     what the manifests say of it
#   HOMEPAGE_URL, DOWNLOAD_URL, CONTACT   its addresses, the files being
#                                         published at DOWNLOAD_URL/VERSION/
# and, in the environment, LIBRO_SIGNING_KEY: the gpg key that signs
# SHA256SUMS, if any. The packages are built from the tarball unpacked,
# with nothing else, so that what is released is what the tarball builds.
set(name libro-${VERSION})
file(REMOVE_RECURSE ${WORK} ${DIST})
file(MAKE_DIRECTORY ${WORK} ${DIST})

# Runs a command, quiet unless it fails.
function(run what)
  message(STATUS "${what}")
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE failed OUTPUT_VARIABLE output
                  ERROR_VARIABLE output)
  if(failed)
    message(FATAL_ERROR "${what} failed:\n${output}")
  endif()
endfunction()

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

# Linux: for amd64 from the program's own preset, then for every other
# architecture from its linux-<arch> preset, the Debian package, and the
# static program as a tarball and as an RPM.
set(linux_presets program)
file(READ ${source}/CMakePresets.json presets)
string(JSON last LENGTH "${presets}" configurePresets)
math(EXPR last "${last} - 1")
foreach(index RANGE ${last})
  string(JSON preset GET "${presets}" configurePresets ${index} name)
  string(JSON hidden ERROR_VARIABLE no_hidden GET "${presets}" configurePresets ${index} hidden)
  if(preset MATCHES "^linux-" AND NOT hidden)
    list(APPEND linux_presets ${preset})
  endif()
endforeach()
foreach(preset IN LISTS linux_presets)
  build_release(${preset} OPTIONS -DLIBRO_STATIC=ON TARGETS deb static-tarball rpm
                FILES libro_${VERSION}_*.deb libro-${VERSION}-linux-*.tar.gz
                      libro-${VERSION}-1.*.rpm)
endforeach()

# WebAssembly: libro.wasm, named for the release, and the page that runs
# it in a browser.
build_release(wasi TARGETS web FILES ${name}-web.zip)
file(COPY_FILE ${WORK}/wasi/libro.wasm ${DIST}/${name}-wasi.wasm)
file(CHMOD ${DIST}/${name}-wasi.wasm PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)

# Windows: the ZIP and the installer, then the scoop and winget manifests
# that install them, with their hashes and the release's date.
set(zip ${name}-win64.zip)
set(installer ${name}-win64.exe)
build_release(windows TARGETS zip installer FILES ${zip} ${installer})
file(SHA256 ${DIST}/${zip} ZIP_SHA256)
file(SHA256 ${DIST}/${installer} INSTALLER_SHA256)
string(TOUPPER ${ZIP_SHA256} ZIP_SHA256_UPPER)
string(TOUPPER ${INSTALLER_SHA256} INSTALLER_SHA256_UPPER)
set(ENV{SOURCE_DATE_EPOCH} ${EPOCH})
string(TIMESTAMP RELEASE_DATE "%Y-%m-%d" UTC)
foreach(manifest libro.json libro.libro.yaml libro.libro.installer.yaml
                 libro.libro.locale.en-US.yaml)
  configure_file(${source}/packaging/windows/${manifest}.in ${DIST}/${manifest} @ONLY)
endforeach()

# SHA256SUMS, as sha256sum writes it: `sha256sum -c SHA256SUMS` checks all.
file(GLOB released RELATIVE ${DIST} ${DIST}/*)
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
if(DEFINED ENV{LIBRO_SIGNING_KEY})
  run("Signing SHA256SUMS with $ENV{LIBRO_SIGNING_KEY}" ${CMAKE_COMMAND} -DSUMS=${DIST}/SHA256SUMS
      -DKEY=$ENV{LIBRO_SIGNING_KEY} -P ${CMAKE_CURRENT_LIST_DIR}/sign-release.cmake)
  message(STATUS "The release is in ${DIST}, SHA256SUMS signed in SHA256SUMS.asc")
else()
  message(STATUS "The release is in ${DIST}, unsigned: LIBRO_SIGNING_KEY names no key")
endif()
