# What an install puts where: the program, its manual page in English and in
# Italian, and the copyright and changelog a Debian package must carry.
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
configure_file(packaging/deb/copyright.in copyright @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/changelog DESTINATION ${CMAKE_INSTALL_DOCDIR})
