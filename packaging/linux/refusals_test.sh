#!/usr/bin/env bash
# check-installed given a root that lacks one of its files, which it must
# refuse, and the whole root, which it must take: without the Italian page,
# man under an Italian locale falls back to the English one.
#   packaging/linux/refusals_test.sh PROGRAM ENGLISH_PAGE ITALIAN_PAGE
source "$(dirname "$0")/../../.ci/lib.sh"
program=$1 english=$2 italian=$3
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# A root holding the three files but LEFT_OUT (none: all three).
root_without() {
    local root=$scratch/without-$1
    mkdir -p "$root/usr/bin" "$root/usr/share/man/man1" "$root/usr/share/man/it/man1"
    [ "$1" = program ] || cp "$program" "$root/usr/bin/libro"
    [ "$1" = english ] || cp "$english" "$root/usr/share/man/man1/libro.1"
    [ "$1" = italian ] || cp "$italian" "$root/usr/share/man/it/man1/libro.1"
    echo "$root"
}
packaging=$(dirname "$0")
"$packaging/check-installed" "$(root_without none)"
for left_out in program english italian; do
    if "$packaging/check-installed" "$(root_without "$left_out")" > /dev/null 2>&1; then
        echo "check-installed takes a root without the $left_out" >&2
        exit 1
    fi
done
echo "== check-installed refuses a root without the program, or either manual page"
