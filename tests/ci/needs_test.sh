#!/usr/bin/env bash
# tools/needs, as a check's test runs it: a check whose program is missing
# skips (77) and says what it needs, fails under CI, and otherwise runs as is.
#   needs_test.sh NEEDS CASE
needs=$1 case=$2
missing=libro-no-such-program
case $case in
    skips_where_missing)
        said=$(CI='' "$needs" "$missing" -- true); status=$?
        [[ $status == 77 && $said == *"needs $missing"* ]] ;;
    fails_under_ci)
        CI=true "$needs" "$missing" -- true 2> /dev/null; status=$?
        [[ $status == 1 ]] ;;
    runs_the_check)
        CI=true "$needs" sh -- sh -c 'exit 3'; status=$?
        [[ $status == 3 ]] ;;
    *) echo "no case $case" >&2; exit 2 ;;
esac
