# Makes the Debian package from an install of the build, as dpkg's own tools
# would: run by the `deb` target, `cmake -P` with the variables set below.
#   BINARY_DIR  the build          STAGE     a scratch directory
#   OUTPUT      the .deb to write  CONTROL   the package's debian/control,
#                                             its dependencies yet to be found
#   DEB_ARCH    its architecture   STRIP     the strip of that architecture
#   EPOCH       the release date, seconds since 1970, for every file
#   CROSS_LIBDIR, CROSS_SYMBOLS  where a cross-build finds its C library and
#                                the symbols file of that library
file(REMOVE_RECURSE ${STAGE})
set(root ${STAGE}/root)
execute_process(COMMAND ${CMAKE_COMMAND} -E env DESTDIR=${root}
                        ${CMAKE_COMMAND} --install ${BINARY_DIR} --prefix /usr --strip
                OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)

# The compiler's name and version, and notes nothing reads at run time.
execute_process(COMMAND ${STRIP} --remove-section=.comment --remove-section=.note
                        ${root}/usr/bin/libro COMMAND_ERROR_IS_FATAL ANY)
# gzip -n leaves out the name and time, as Debian policy wants them packed.
file(GLOB_RECURSE packed ${root}/usr/share/man/*.1 ${root}/usr/share/doc/*/changelog)
execute_process(COMMAND gzip -9nf ${packed} COMMAND_ERROR_IS_FATAL ANY)

# The control file, made in a scratch tree as dpkg's own tools want one
# (debian/control and debian/changelog, which gives the version). What it
# links against first: dpkg-shlibdeps finds each library's version, the
# oldest that has every symbol the binary takes from it, as the library's
# symbols file says. A cross compiler's C library (libc6-<arch>-cross)
# ships none, and its shlibs name the version it is, and the architecture
# attached (libc6:arm64 (>= 2.36)): dpkg-shlibdeps reads instead the
# symbols of libc6:<arch>, from where dpkg keeps the symbols of packages
# that ship none. dpkg-gencontrol then fills in those dependencies and
# counts the Installed-Size of the files, before DEBIAN/ is there to be
# counted with them.
set(debian_dir ${STAGE}/source)
file(MAKE_DIRECTORY ${debian_dir}/debian)
file(COPY_FILE ${CONTROL} ${debian_dir}/debian/control)
file(COPY_FILE ${BINARY_DIR}/changelog ${debian_dir}/debian/changelog)
set(search_dirs "")
if(CROSS_LIBDIR)
  if(NOT EXISTS ${CROSS_SYMBOLS})
    message(FATAL_ERROR "${CROSS_SYMBOLS} is missing: without it the package would depend on the "
                        "cross compiler's own glibc, not on the one its symbols need. "
                        ".ci/libc6-symbols (as root) puts Debian's libc6:${DEB_ARCH} symbols there.")
  endif()
  set(search_dirs -l${CROSS_LIBDIR})
endif()
# It warns that the binary is not in the package's own tree, which it is
# not meant to be here: what it says is shown when it fails.
execute_process(COMMAND ${CMAKE_COMMAND} -E env DEB_HOST_ARCH=${DEB_ARCH}
                        dpkg-shlibdeps ${search_dirs} ${root}/usr/bin/libro
                WORKING_DIRECTORY ${debian_dir} OUTPUT_QUIET ERROR_VARIABLE said
                RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "dpkg-shlibdeps failed (${failed}):\n${said}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E env DEB_HOST_ARCH=${DEB_ARCH}
                        dpkg-gencontrol -P${root} -O${STAGE}/control
                WORKING_DIRECTORY ${debian_dir} COMMAND_ERROR_IS_FATAL ANY)

# Every file a regular mode whatever the umask, the top directory (the
# package's "./") too, its checksum listed, and every time the release date.
set(directory_mode OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ
                   WORLD_EXECUTE)
file(CHMOD ${root} PERMISSIONS ${directory_mode})
set(md5sums "")
file(GLOB_RECURSE entries LIST_DIRECTORIES true RELATIVE ${root} ${root}/*)
list(SORT entries)
foreach(entry IN LISTS entries)
  if(IS_DIRECTORY ${root}/${entry})
    file(CHMOD ${root}/${entry} PERMISSIONS ${directory_mode})
  else()
    file(MD5 ${root}/${entry} md5)
    string(APPEND md5sums "${md5}  ${entry}\n")
    set(mode OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
    if(entry MATCHES "^usr/bin/")
      list(APPEND mode OWNER_EXECUTE GROUP_EXECUTE WORLD_EXECUTE)
    endif()
    file(CHMOD ${root}/${entry} PERMISSIONS ${mode})
  endif()
endforeach()
file(MAKE_DIRECTORY ${root}/DEBIAN)
file(COPY_FILE ${STAGE}/control ${root}/DEBIAN/control)
file(WRITE ${root}/DEBIAN/md5sums "${md5sums}")
file(CHMOD ${root}/DEBIAN PERMISSIONS ${directory_mode})
file(CHMOD ${root}/DEBIAN/control ${root}/DEBIAN/md5sums
     PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
execute_process(COMMAND touch --no-dereference --date=@${EPOCH} ${root} ${entries} DEBIAN
                        DEBIAN/control DEBIAN/md5sums
                WORKING_DIRECTORY ${root} COMMAND_ERROR_IS_FATAL ANY)

# dpkg-deb dates the ar members by SOURCE_DATE_EPOCH and gives them fixed
# modes, and names every file's owner root.
execute_process(COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${EPOCH}
                        dpkg-deb --root-owner-group -Zxz --build ${root} ${OUTPUT}
                OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
