# add_check(NAME <name> LABELS <label>... [ROOT] [NEEDS <program>...]
#           [MAKES <target>...] COMMAND <command>...)
# A check of what the build delivers, as a test: MAKES builds those targets
# first (as fixtures, one build at a time), and a check whose programs or
# root are missing is skipped with the reason, or fails under CI. Every such
# check is labelled `package` too, which the everyday suite leaves out.
# LIBRO_CHECKS=OFF leaves them all out, for a build whose program is not the
# one delivered (the sanitizers').
option(LIBRO_CHECKS "Register the checks of what the build delivers (tests labelled package)" ON)
function(add_check)
  if(NOT LIBRO_CHECKS)
    return()
  endif()
  cmake_parse_arguments(PARSE_ARGV 0 check "ROOT" "NAME" "LABELS;NEEDS;MAKES;COMMAND")
  set(needs ${check_NEEDS})
  if(check_ROOT)
    list(PREPEND needs --root)
  endif()
  add_test(NAME ${check_NAME}
           COMMAND ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../tools/needs ${needs} -- ${check_COMMAND})
  set_tests_properties(${check_NAME} PROPERTIES LABELS "package;${check_LABELS}" SKIP_RETURN_CODE 77)
  foreach(target IN LISTS check_MAKES)
    # Once in the whole build, by whichever folder asks first: a test's name
    # is known to its own folder alone.
    get_property(made GLOBAL PROPERTY libro_made_targets)
    if(NOT target IN_LIST made)
      set_property(GLOBAL APPEND PROPERTY libro_made_targets ${target})
      add_test(NAME made.${target} COMMAND ${CMAKE_COMMAND} --build ${PROJECT_BINARY_DIR} --target ${target})
      set_tests_properties(made.${target} PROPERTIES LABELS package FIXTURES_SETUP made.${target}
                                                     RESOURCE_LOCK build)
    endif()
    set_property(TEST ${check_NAME} APPEND PROPERTY FIXTURES_REQUIRED made.${target})
  endforeach()
endfunction()
