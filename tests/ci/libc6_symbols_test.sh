#!/usr/bin/env bash
# .ci/libc6-symbols against files already in its directory (a scratch one,
# not /etc/dpkg/symbols): armhf's cut short and arm64's of another
# architecture (the machine's own libc6) are fetched again, then kept, as
# files that list every symbol of their C library, without fetching. Needs
# the armhf and arm64 cross compilers and Debian's archive, as .ci/install
# leaves the machine.
#   tests/ci/libc6_symbols_test.sh
set -euo pipefail
libc6_symbols=$(dirname "$0")/../../.ci/libc6-symbols
fail() { echo "libc6_symbols_test: $*" >&2; exit 1; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export SYMBOLS_DIR=$scratch
armhf=$scratch/libc6-armhf-cross.symbols.armhf
arm64=$scratch/libc6-arm64-cross.symbols.arm64

printf 'ld-linux-armhf.so.3 libc6 #MINVER#\n| libc6 (>> 2.36), libc6 (<< 2.37)\n GLIBC_2.4@GLIB' \
    > "$armhf"
cp "/var/lib/dpkg/info/libc6:$(dpkg --print-architecture).symbols" "$arm64"
cp "$armhf" "$scratch/armhf.before"
cp "$arm64" "$scratch/arm64.before"

"$libc6_symbols" armhf arm64 > "$scratch/mending" || fail "mending failed"
for arch in armhf arm64; do
    grep -q "libc6-$arch-cross.symbols.$arch lacks .*: fetching it again" "$scratch/mending" \
        || fail "$arch's file was not found wanting: $(cat "$scratch/mending")"
    ! cmp -s "$scratch/$arch.before" "$scratch/libc6-$arch-cross.symbols.$arch" \
        || fail "$arch's file was left as it was"
done
grep -qx 'ld-linux-armhf.so.3 libc6 #MINVER#' "$armhf" || fail "armhf's file is not armhf's"
grep -qx 'libc.so.6 libc6 #MINVER#' "$armhf" || fail "armhf's file is not libc6's"
grep -qx 'ld-linux-aarch64.so.1 libc6 #MINVER#' "$arm64" || fail "arm64's file is not arm64's"

"$libc6_symbols" armhf arm64 > "$scratch/again" || fail "the second run failed"
[ ! -s "$scratch/again" ] || fail "files it had mended were fetched again: $(cat "$scratch/again")"
echo "libc6_symbols_test: a file cut short and one of another architecture mended, then kept"
