# What this build needs and does not find, gathered from every check so that
# one configure names it all and then stops: whoever builds installs it at
# once, instead of meeting each missing package in a configure of its own.
#   missing_dependency(TEXT...)      what, what for, and how to get it, in
#                                    pieces joined as message() joins them
#   stop_if_dependencies_missing()   after every check
function(missing_dependency)
  string(JOIN "" text ${ARGV})
  set_property(GLOBAL APPEND PROPERTY libro_missing_dependencies "${text}")
endfunction()

function(stop_if_dependencies_missing)
  get_property(missing GLOBAL PROPERTY libro_missing_dependencies)
  if(missing)
    # Lines that begin with a space are shown as they are, not rewrapped.
    list(TRANSFORM missing PREPEND " - ")
    list(JOIN missing "\n" lines)
    message(FATAL_ERROR "Not installed, and needed by this build:\n${lines}\n"
                        "The program alone needs none of them: cmake --workflow --preset build")
  endif()
endfunction()
