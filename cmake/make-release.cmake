# Makes the release, run by the `release` target as `cmake -P` with:
#   SOURCE_DIR  the source tree           WORK   a scratch directory
#   DIST        where the release goes    VERSION, EPOCH  of the release
#   DESCRIPTION, PUBLISHER, COPYRIGHT     what the manifests say of it
#   DOWNLOAD_URL  where its files are published
# The packages are built from the tarball unpacked, with nothing else, so
# that what is released is what the tarball builds.
set(name libro-${VERSION})
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

# Runs a command, quiet unless it fails.
function(run what)
  message(STATUS "${what}")
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE failed OUTPUT_VARIABLE output
                  ERROR_VARIABLE output)
  if(failed)
    message(FATAL_ERROR "${what} failed:\n${output}")
  endif()
endfunction()

set(tarball ${WORK}/${name}.tar.gz)
run("Making ${name}.tar.gz" ${CMAKE_COMMAND} -DSOURCE_DIR=${SOURCE_DIR} -DOUTPUT=${tarball}
    -DNAME=${name} -DEPOCH=${EPOCH} -P ${CMAKE_CURRENT_LIST_DIR}/make-tarball.cmake)
file(ARCHIVE_EXTRACT INPUT ${tarball} DESTINATION ${WORK}/unpacked)
set(source ${WORK}/unpacked/${name})

# amd64 from the program's own preset, then every other architecture and
# Windows from theirs.
file(READ ${source}/CMakePresets.json presets)
string(JSON last LENGTH "${presets}" configurePresets)
math(EXPR last "${last} - 1")
set(debian program)
foreach(index RANGE ${last})
  string(JSON preset GET "${presets}" configurePresets ${index} name)
  if(preset MATCHES "^linux-" AND NOT preset STREQUAL "linux-cross")
    list(APPEND debian ${preset})
  endif()
endforeach()
set(files ${tarball})
foreach(preset IN LISTS debian ITEMS windows)
  set(build ${WORK}/${preset})
  run("Configuring ${preset}" ${CMAKE_COMMAND} -S ${source} --preset ${preset} -B ${build}
      -DLIBRO_TESTS=OFF)
  if(preset STREQUAL windows)
    run("Building ${preset}" ${CMAKE_COMMAND} --build ${build} --target zip installer)
    set(zip ${build}/${name}-win64.zip)
    set(installer ${build}/${name}-win64.exe)
    list(APPEND files ${zip} ${installer})
  else()
    run("Static program of ${preset}" ${CMAKE_COMMAND} -DLIBRO_STATIC=ON ${build})
    run("Building ${preset}" ${CMAKE_COMMAND} --build ${build} --target deb static-tarball rpm)
    file(GLOB deb ${build}/libro_${VERSION}_*.deb)
    file(GLOB static_packages ${build}/libro-${VERSION}-linux-*.tar.gz
                              ${build}/libro-${VERSION}-1.*.rpm)
    list(APPEND files ${deb} ${static_packages})
  endif()
endforeach()

# WebAssembly: libro.wasm, and the page that runs it in a browser.
set(build ${WORK}/wasi)
run("Configuring wasi" ${CMAKE_COMMAND} -S ${source} --preset wasi -B ${build} -DLIBRO_TESTS=OFF)
run("Building wasi" ${CMAKE_COMMAND} --build ${build} --target web)
file(COPY_FILE ${build}/libro.wasm ${WORK}/${name}-wasi.wasm)
file(CHMOD ${WORK}/${name}-wasi.wasm PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
list(APPEND files ${WORK}/${name}-wasi.wasm ${build}/${name}-web.zip)

file(REMOVE_RECURSE ${DIST})
file(COPY ${files} DESTINATION ${DIST})

# The package managers' manifests, with the hashes of the files they name.
file(SHA256 ${zip} ZIP_SHA256)
file(SHA256 ${installer} INSTALLER_SHA256)
string(TOUPPER ${ZIP_SHA256} ZIP_SHA256_UPPER)
string(TOUPPER ${INSTALLER_SHA256} INSTALLER_SHA256_UPPER)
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
message(STATUS "The release is in ${DIST}")
