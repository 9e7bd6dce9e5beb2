# processor_name(PROCESSOR PAIRS OUT): the name that another tool gives
# PROCESSOR (as CMake names it), from PAIRS of "cmake=theirs"; PROCESSOR
# itself where they agree.
function(processor_name processor pairs out)
  set(name ${processor})
  foreach(pair IN LISTS pairs)
    if(pair MATCHES "^${processor}=(.*)")
      set(name ${CMAKE_MATCH_1})
    endif()
  endforeach()
  set(${out} ${name} PARENT_SCOPE)
endfunction()
