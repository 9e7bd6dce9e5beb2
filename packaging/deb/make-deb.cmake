# Makes the Debian package from an install of the build, as dpkg's own tools
# would: run by the `deb` target, `cmake -P` with the variables set below.
#   BINARY_DIR  the build          STAGE     a scratch directory
#   OUTPUT      the .deb to write  CONTROL   the control file, its size and
#                                             dependencies yet to be filled in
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

# What it links against, in a scratch tree as dpkg-shlibdeps wants one, each
# library's version the oldest that has every symbol the binary takes from
# it, as the library's symbols file says. A cross compiler's C library
# (libc6-<arch>-cross) ships none, and its shlibs name the version it is,
# and the architecture attached (libc6:arm64 (>= 2.36)): dpkg-shlibdeps
# reads instead the symbols of libc6:<arch>, from where dpkg keeps the
# symbols of packages that ship none.
set(shlibdeps_dir ${STAGE}/shlibdeps)
file(WRITE ${shlibdeps_dir}/debian/control "")
set(search_dirs "")
if(CROSS_LIBDIR)
  if(NOT EXISTS ${CROSS_SYMBOLS})
    message(FATAL_ERROR "${CROSS_SYMBOLS} is missing: without it the package would depend on the "
                        "cross compiler's own glibc, not on the one its symbols need. "
                        ".ci/libc6-symbols (as root) puts Debian's libc6:${DEB_ARCH} symbols there.")
  endif()
  set(search_dirs -l${CROSS_LIBDIR})
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E env DEB_HOST_ARCH=${DEB_ARCH}
                        dpkg-shlibdeps ${search_dirs} -O ${root}/usr/bin/libro
                WORKING_DIRECTORY ${shlibdeps_dir} OUTPUT_VARIABLE substvars ERROR_QUIET
                COMMAND_ERROR_IS_FATAL ANY)
string(REGEX MATCH "shlibs:Depends=([^\n]*)" _ "${substvars}")
set(DEPENDS ${CMAKE_MATCH_1})

# Every file a regular mode whatever the umask, the top directory (the
# package's "./") too, its size counted as dpkg-gencontrol counts it (each
# file in KiB rounded up, and 1 for each directory, the top one too), its
# checksum listed, and every time the release date.
set(directory_mode OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ
                   WORLD_EXECUTE)
file(CHMOD ${root} PERMISSIONS ${directory_mode})
set(INSTALLED_SIZE 1)
set(md5sums "")
file(GLOB_RECURSE entries LIST_DIRECTORIES true RELATIVE ${root} ${root}/*)
list(SORT entries)
foreach(entry IN LISTS entries)
  if(IS_DIRECTORY ${root}/${entry})
    math(EXPR INSTALLED_SIZE "${INSTALLED_SIZE} + 1")
    file(CHMOD ${root}/${entry} PERMISSIONS ${directory_mode})
  else()
    file(SIZE ${root}/${entry} size)
    math(EXPR INSTALLED_SIZE "${INSTALLED_SIZE} + (${size} + 1023) / 1024")
    file(MD5 ${root}/${entry} md5)
    string(APPEND md5sums "${md5}  ${entry}\n")
    set(mode OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
    if(entry MATCHES "^usr/bin/")
      list(APPEND mode OWNER_EXECUTE GROUP_EXECUTE WORLD_EXECUTE)
    endif()
    file(CHMOD ${root}/${entry} PERMISSIONS ${mode})
  endif()
endforeach()
file(READ ${CONTROL} control)
string(CONFIGURE "${control}" control)
file(WRITE ${root}/DEBIAN/control "${control}")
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
