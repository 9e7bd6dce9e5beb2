# add_zip(TARGET NAME STAGE FILE...): the target TARGET makes NAME.zip in the
# build directory, holding FILE... in a folder NAME, in the order given and
# dated by the release (packaging/zip/make-zip.cmake), staged in STAGE/NAME.
function(add_zip target name stage)
  set(zip ${CMAKE_CURRENT_BINARY_DIR}/${name}.zip)
  add_custom_command(
    OUTPUT ${zip}
    COMMAND ${CMAKE_COMMAND} -DSTAGE=${stage} -DOUTPUT=${zip} -DNAME=${name} "-DFILES=${ARGN}"
            -DEPOCH=${LIBRO_RELEASE_EPOCH} -P ${PROJECT_SOURCE_DIR}/packaging/zip/make-zip.cmake
    DEPENDS ${ARGN} ${PROJECT_SOURCE_DIR}/packaging/zip/make-zip.cmake
    COMMENT "Making ${zip}"
    VERBATIM)
  add_custom_target(${target} ALL DEPENDS ${zip})
endfunction()
