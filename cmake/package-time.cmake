# Read by cpack before it packs: the one time stamped on every file.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  set(ENV{SOURCE_DATE_EPOCH} ${CPACK_LIBRO_SOURCE_DATE_EPOCH})
endif()
# dpkg-shlibdeps finds the libraries of the architecture the package is for.
if(CPACK_DEBIAN_PACKAGE_ARCHITECTURE)
  set(ENV{DEB_HOST_ARCH} ${CPACK_DEBIAN_PACKAGE_ARCHITECTURE})
endif()
