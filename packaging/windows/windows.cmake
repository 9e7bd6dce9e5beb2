# The Windows release, built with the program: libro.exe with its version
# information and manifest, its ZIP (`zip`) and per-user installer (`installer`).
set(package_name libro-${PROJECT_VERSION}-win64)

# Authenticode, given a certificate and its key (the release passes them on
# from LIBRO_WINDOWS_CERT and LIBRO_WINDOWS_KEY in its environment): libro.exe
# is signed as it is linked, before the ZIP and the installer take it, and
# the uninstaller and the installer as makensis writes them. Without them
# nothing is signed, and the files are the same bytes as ever.
set(LIBRO_WINDOWS_CERT "" CACHE FILEPATH
    "PEM certificate, its chain after it, that signs the Windows programs; empty: unsigned")
set(LIBRO_WINDOWS_KEY "" CACHE FILEPATH "The PEM private key of LIBRO_WINDOWS_CERT")
set(LIBRO_WINDOWS_TIMESTAMP "" CACHE STRING
    "RFC 3161 server that dates the signatures; empty: undated")
set(sign_script ${CMAKE_CURRENT_LIST_DIR}/sign.cmake)
set(signing -DCERT=${LIBRO_WINDOWS_CERT} -DKEY=${LIBRO_WINDOWS_KEY}
            -DTIMESTAMP=${LIBRO_WINDOWS_TIMESTAMP})
if(LIBRO_WINDOWS_CERT OR LIBRO_WINDOWS_KEY)
  # A pair that cannot sign stops the build here, before anything is built.
  execute_process(COMMAND ${CMAKE_COMMAND} ${signing} -P ${sign_script} COMMAND_ERROR_IS_FATAL ANY)
  add_custom_command(TARGET libro POST_BUILD
                     COMMAND ${CMAKE_COMMAND} ${signing} -DFILE=$<TARGET_FILE:libro> -P ${sign_script}
                     COMMENT "Signing libro.exe" VERBATIM)
endif()

# windres takes the definitions and include paths alone: the options of the
# C++ compile mean nothing to it.
enable_language(RC)
set(CMAKE_RC_COMPILE_OBJECT "<CMAKE_RC_COMPILER> -O coff <DEFINES> <INCLUDES> <SOURCE> <OBJECT>")
set(LIBRO_FILE_VERSION ${PROJECT_VERSION}.0)
set(LIBRO_MANIFEST ${CMAKE_CURRENT_BINARY_DIR}/libro.exe.manifest)
configure_file(${CMAKE_CURRENT_LIST_DIR}/libro.exe.manifest ${LIBRO_MANIFEST} @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/libro.rc.in libro.rc @ONLY)
set_property(SOURCE ${CMAKE_CURRENT_BINARY_DIR}/libro.rc APPEND PROPERTY OBJECT_DEPENDS
             ${LIBRO_MANIFEST})
target_sources(libro PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/libro.rc)

set(packed $<TARGET_FILE:libro>)
foreach(text ${CMAKE_CURRENT_LIST_DIR}/README.txt LICENSE)
  get_filename_component(name ${text} NAME_WE)
  configure_file(${text} ${name}.txt NEWLINE_STYLE CRLF @ONLY)
  list(APPEND packed ${CMAKE_CURRENT_BINARY_DIR}/${name}.txt)
endforeach()

# CPack's own ZIP lists the files in the order the filesystem gives them;
# this one holds them in a fixed order.
include(cmake/add-zip.cmake)
add_zip(zip ${package_name} ${CMAKE_CURRENT_BINARY_DIR}/zip-stage ${packed})

# The installer packs the files the ZIP was made of, as make-zip.cmake
# staged them.
find_program(MAKENSIS makensis REQUIRED)
set(installer ${CMAKE_CURRENT_BINARY_DIR}/${package_name}.exe)
set(stage ${CMAKE_CURRENT_BINARY_DIR}/zip-stage/${package_name})
add_custom_command(
  OUTPUT ${installer}
  COMMAND ${CMAKE_COMMAND} -DSTAGE=${stage} -DOUTPUT=${installer} -DMAKENSIS=${MAKENSIS}
          -DSCRIPT=${CMAKE_CURRENT_LIST_DIR}/libro.nsi
          -DVERSION=${PROJECT_VERSION} -DPUBLISHER=${LIBRO_PUBLISHER}
          -DCOPYRIGHT=${LIBRO_COPYRIGHT} -DDESCRIPTION=${PROJECT_DESCRIPTION}
          -DEPOCH=${LIBRO_RELEASE_EPOCH} ${signing}
          -P ${CMAKE_CURRENT_LIST_DIR}/make-installer.cmake
  DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/${package_name}.zip ${CMAKE_CURRENT_LIST_DIR}/libro.nsi
          ${CMAKE_CURRENT_LIST_DIR}/make-installer.cmake ${sign_script}
  COMMENT "Making ${installer}"
  VERBATIM)
add_custom_target(installer ALL DEPENDS ${installer})

# The manifests scoop and winget install the ZIP and the installer by, as
# the release makes them, beside copies of the two (`manifests`). The folder
# is made afresh each time: a file an earlier build wrote there, and this one
# no longer does, would be checked as if this build had made it.
include(${PROJECT_SOURCE_DIR}/packaging/release/settings.cmake)
set(manifests ${CMAKE_CURRENT_BINARY_DIR}/manifests)
add_custom_target(
  manifests
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${manifests}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${manifests}
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_BINARY_DIR}/${package_name}.zip ${installer}
          ${manifests}
  COMMAND ${CMAKE_COMMAND} -DSETTINGS=${LIBRO_RELEASE_SETTINGS} -DDIST=${manifests}
          -P ${CMAKE_CURRENT_LIST_DIR}/make-manifests.cmake
  DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/${package_name}.zip ${installer}
  VERBATIM)

if(BUILD_TESTING)
  # Reads the installer's pages and presses their buttons, under wine.
  add_executable(press ${CMAKE_CURRENT_LIST_DIR}/press.cpp)
  # Its arguments as Windows gives them, in UTF-16, whatever the code page.
  target_link_options(press PRIVATE -municode)
  set(here ${CMAKE_CURRENT_LIST_DIR})
  set(wine_needs NEEDS wine wineserver)
  add_check(NAME windows.zip.texts_crlf LABELS windows MAKES zip
            COMMAND ${here}/check-zip ${CMAKE_CURRENT_BINARY_DIR})
  add_check(NAME windows.installer.silent LABELS windows wine ${wine_needs} strings MAKES installer
            COMMAND ${here}/check-installer ${CMAKE_CURRENT_BINARY_DIR} installed)
  add_check(NAME windows.installer.user_path LABELS windows wine ${wine_needs} MAKES installer
            COMMAND ${here}/check-installer ${CMAKE_CURRENT_BINARY_DIR} path)
  add_check(NAME windows.installer.reg_failures LABELS windows
            COMMAND ${here}/check-installer ${CMAKE_CURRENT_BINARY_DIR} reg_failures)
  add_check(NAME windows.installer.pages LABELS windows wine ${wine_needs} localedef
            MAKES installer press
            COMMAND ${here}/check-installer ${CMAKE_CURRENT_BINARY_DIR} dialogs $<TARGET_FILE:press>)
  add_check(NAME windows.wine_lock_private LABELS windows wine ${wine_needs} flock
            COMMAND ${PROJECT_SOURCE_DIR}/tests/run_under_wine_windows.sh)
  add_check(NAME windows.signatures_sha256 LABELS windows NEEDS osslsigncode openssl 7zz makensis
            COMMAND ${here}/check-signatures)
  add_check(NAME windows.manifests LABELS windows NEEDS python3 MAKES manifests
            COMMAND ${here}/check-manifests ${manifests})
  add_check(NAME windows.manifests.faults_refused LABELS windows NEEDS python3 MAKES manifests
            COMMAND ${PROJECT_SOURCE_DIR}/tests/manifests/refused_test.sh ${manifests})
  add_check(NAME windows.manifests.made_afresh LABELS windows MAKES manifests
            COMMAND ${here}/check-manifests-afresh ${CMAKE_CURRENT_BINARY_DIR})
  # It builds, and it empties the folder the other two read.
  set_property(TEST windows.manifests windows.manifests.faults_refused windows.manifests.made_afresh
               APPEND PROPERTY RESOURCE_LOCK manifests)
  set_property(TEST windows.manifests.made_afresh APPEND PROPERTY RESOURCE_LOCK build)
endif()
