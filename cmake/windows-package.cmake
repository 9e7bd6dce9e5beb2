# The Windows release, built with the program: libro.exe with its version
# information and manifest, a ZIP (the `zip` target) and a per-user
# installer (the `installer` target, NSIS), both holding libro.exe, a README
# for Windows users and the license, the two texts with CR LF line breaks
# so that every Windows editor shows their lines. All of it is the same
# bytes from every build of one release.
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
set(sign_script ${CMAKE_CURRENT_SOURCE_DIR}/packaging/windows/sign.cmake)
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
configure_file(packaging/windows/libro.exe.manifest ${LIBRO_MANIFEST} @ONLY)
configure_file(packaging/windows/libro.rc.in libro.rc @ONLY)
set_property(SOURCE ${CMAKE_CURRENT_BINARY_DIR}/libro.rc APPEND PROPERTY OBJECT_DEPENDS
             ${LIBRO_MANIFEST})
target_sources(libro PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/libro.rc)

set(packed $<TARGET_FILE:libro>)
foreach(text packaging/windows/README.txt LICENSE)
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
          -DSCRIPT=${CMAKE_CURRENT_SOURCE_DIR}/packaging/windows/libro.nsi
          -DVERSION=${PROJECT_VERSION} -DPUBLISHER=${LIBRO_PUBLISHER}
          -DCOPYRIGHT=${LIBRO_COPYRIGHT} -DDESCRIPTION=${PROJECT_DESCRIPTION}
          -DEPOCH=${LIBRO_RELEASE_EPOCH} ${signing}
          -P ${CMAKE_CURRENT_SOURCE_DIR}/packaging/windows/make-installer.cmake
  DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/${package_name}.zip packaging/windows/libro.nsi
          packaging/windows/make-installer.cmake ${sign_script}
  COMMENT "Making ${installer}"
  VERBATIM)
add_custom_target(installer ALL DEPENDS ${installer})
