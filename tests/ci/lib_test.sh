#!/usr/bin/env bash
# CI's harness (.ci/lib.sh), as a step sources it: a step stops at the first
# command that fails, with that command's status, and says which command
# failed, on which line, with what status, once; quietly holds back a
# command's output, and shows it only when the command fails; under CI,
# every_test_runs fails where ctest skipped a test, and names it.
#   lib_test.sh LIB_SH SCRATCH CASE
set -euo pipefail
lib=$1 scratch=$2 case=$3

# Each case: the step's lines after it sources lib.sh (from line 2), the
# status it must exit with, and all it must write to standard error: the
# very text, or (of a pipeline, any of whose commands may be named) a
# regular expression. The cases of every_test_runs run ctest in a folder
# whose tests are the CTestTestfile.cmake given.
says='' says_pattern='' tests=''
passes='add_test(passes true)\n'
skipped='add_test(skipped sh -c "exit 77")\nset_tests_properties(skipped PROPERTIES SKIP_RETURN_CODE 77)\n'
case $case in
function_fails)
    body='check() {\n    grep -q needle /dev/null\n}\ncheck\necho not reached'
    status=1 says='step:3: "grep -q needle /dev/null" exited with status 1' ;;
quietly_fails)
    body='quietly false\necho not reached'
    status=1 says='step:2: "false" exited with status 1' ;;
quietly_shows_what_it_held)
    body='quietly sh -c "echo held; echo held back >&2; exit 3"\necho not reached'
    status=3 says='held\nheld back\nstep:2: "sh -c echo held; echo held back >&2; exit 3" exited with status 3' ;;
quietly_in_a_function_fails)
    body='run() {\n    quietly false\n}\nrun\necho not reached'
    status=1 says='step:3: "false" exited with status 1' ;;
pipe_fails)
    body='false | tee log\necho not reached'
    status=1 says_pattern='^step:2: ".*" exited with status 1$' ;;
quietly_succeeds)
    body='quietly sh -c "echo held; echo held back >&2"\necho reached >&2'
    status=0 says='reached' ;;
skipped_test_fails_under_ci)
    tests=$passes$skipped
    body='export CI=true\nevery_test_runs ctest --no-tests=error > log\necho not reached'
    status=1 says='step:3: "ctest --no-tests=error" did not run every test, as CI must:\n    skipped (Skipped)' ;;
disabled_test_fails_under_ci)
    tests=$passes'add_test(disabled true)\nset_tests_properties(disabled PROPERTIES DISABLED ON)\n'
    body='export CI=true\nevery_test_runs ctest > log\necho not reached'
    status=1 says='step:3: "ctest" did not run every test, as CI must:\n    disabled (Disabled)' ;;
skipped_test_passes_by_hand)
    tests=$passes$skipped
    body='export CI=\nevery_test_runs ctest > log\necho reached >&2'
    status=0 says='reached' ;;
failed_test_keeps_its_status)
    tests=$passes'add_test(fails false)\n'$skipped
    body='export CI=true\nevery_test_runs ctest > log\necho not reached'
    status=8 says='step:3: "ctest" exited with status 8' ;;
*)
    echo "lib_test: no case $case" >&2
    exit 2 ;;
esac

rm -rf "$scratch"
mkdir -p "$scratch"
cd "$scratch"
printf 'source "%s"\n%b\n' "$lib" "$body" > step
[ -z "$tests" ] || printf '%b' "$tests" > CTestTestfile.cmake
actual_status=0
bash step > out 2> err < /dev/null || actual_status=$?
fail=0
if ((actual_status != status)); then
    echo "lib_test: $case: the step exited with status $actual_status, not $status" >&2
    fail=1
fi
said=$(cat err)
if [ -n "$says_pattern" ]; then
    [[ $said =~ $says_pattern ]] || fail=1
else
    says=$(printf '%b' "$says")
    [ "$said" = "$says" ] || fail=1
fi
if ((fail)); then
    printf 'lib_test: %s: the step said:\n%s\nand not:\n%s\n' "$case" "$said" "${says_pattern:-$says}" >&2
fi
if [ -s out ]; then
    printf 'lib_test: %s: the step printed:\n%s\n' "$case" "$(cat out)" >&2
    fail=1
fi
exit "$fail"
