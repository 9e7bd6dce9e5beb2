# Makes the RPM with rpmbuild, run by the `rpm` target as `cmake -P`:
#   RECIPE   rpmbuild's recipe for it  TARBALL  the static tarball it packs
#   TOPDIR   a scratch directory        ARCH     the package's architecture
#   OUTPUT   the .rpm to write          EPOCH    the release date
# rpmbuild reads no ~/.rpmmacros of the user's and puts nothing outside
# TOPDIR; the recipe makes the package the same bytes from every build.
find_program(rpmbuild rpmbuild)
if(NOT rpmbuild)
  message(FATAL_ERROR "Making the RPM needs rpmbuild (on Debian: apt-get install rpm)")
endif()
file(REMOVE_RECURSE ${TOPDIR})
file(MAKE_DIRECTORY ${TOPDIR}/SOURCES)
file(COPY ${TARBALL} DESTINATION ${TOPDIR}/SOURCES)
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${EPOCH} HOME=${TOPDIR}
          ${rpmbuild} -bb --quiet --target ${ARCH}-linux --define "_topdir ${TOPDIR}"
          --define "_rpmfilename %{NAME}-%{VERSION}-%{RELEASE}.%{ARCH}.rpm" ${RECIPE}
  COMMAND_ERROR_IS_FATAL ANY)
get_filename_component(name ${OUTPUT} NAME)
file(COPY_FILE ${TOPDIR}/RPMS/${name} ${OUTPUT})
