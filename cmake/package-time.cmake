# Read by cpack before it packs: the one time stamped on every file.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  set(ENV{SOURCE_DATE_EPOCH} ${CPACK_LIBRO_SOURCE_DATE_EPOCH})
endif()
