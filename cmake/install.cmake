# What an install puts where: the program and its manual page in English and
# in Italian (packaging/deb/deb.cmake adds the Debian copyright and changelog).
include(GNUInstallDirs)
# Directories get the usual modes whatever the umask of whoever installs.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

configure_file(man/libro.1.in man/libro.1 @ONLY)
configure_file(man/it/libro.1.in man/it/libro.1 @ONLY)
install(TARGETS libro RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/man/libro.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/man/it/libro.1
        DESTINATION ${CMAKE_INSTALL_MANDIR}/it/man1)
