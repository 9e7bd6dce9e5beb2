#!/usr/bin/env bash
# The README's example is the record of tests/record: what it types, and
# what it shows the program print, byte for byte.
#   readme_record_test.sh README RECORD_DIR
set -euo pipefail
readme=$1 record=$2
typed=$(sed -n "s/^    \\\$ printf '\\(.*\\)' | build\\/libro\$/\\1/p" "$readme")
[[ -n $typed ]] || { echo "no example in $readme" >&2; exit 1; }
# shellcheck disable=SC2059 # the README's printf format, as a reader runs it
diff <(printf "$typed") "$record/input" \
    || { echo "$readme types other bytes than $record/input" >&2; exit 1; }
diff <(sed -n '/^    \$ printf /,/^    \$$/{//!p}' "$readme" | sed 's/^    //') "$record/transcript" \
    || { echo "$readme shows another output than $record/transcript" >&2; exit 1; }
