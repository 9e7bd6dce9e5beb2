#!/usr/bin/env bash
# .ci/macos-program, given Mach-O headers made here (nothing here links one
# without Zig): each is taken for its own processor and refused for the
# other. Each header is as much of a program as the check reads: for macOS
# 11.0, position-independent, loading libSystem alone.
#   macos_program_test.sh CHECK SCRATCH CASE
set -euo pipefail
check=$1 scratch=$2 case=$3

# Each case: the processor the header is for, the one the check is asked
# for, and the reason it must refuse the header with (none: taken).
case $case in
arm64_taken) made=arm64 asked=arm64 refused='' ;;
x86_64_taken) made=x86_64 asked=x86_64 refused='' ;;
x86_64_for_arm64_refused) made=x86_64 asked=arm64 refused='is not for arm64' ;;
arm64_for_x86_64_refused) made=arm64 asked=x86_64 refused='is not for x86_64' ;;
*) echo "macos_program_test: no case $case" >&2; exit 2 ;;
esac

# A little-endian 32-bit word, as printf escapes.
word() {
    local v=$(($1))
    printf '\\x%02x\\x%02x\\x%02x\\x%02x' $((v & 255)) $((v >> 8 & 255)) $((v >> 16 & 255)) $((v >> 24 & 255))
}
# Mach-O's CPU type and subtype of each processor (<mach/machine.h>).
declare -A cpu=([arm64]='0x0100000c 0' [x86_64]='0x01000007 3')
read -r type subtype <<< "${cpu[$made]}"
# The 64-bit header (an executable, two commands of 80 bytes, PIE among its
# flags), the build version (macOS, minimum and SDK 11.0, no tools) and the
# one library loaded, its name padded to the command's 56 bytes.
header=$(word 0xfeedfacf)$(word "$type")$(word "$subtype")$(word 2)$(word 2)$(word 80)$(word 0x200085)$(word 0)
build_version=$(word 0x32)$(word 24)$(word 1)$(word 0xb0000)$(word 0xb0000)$(word 0)
load_dylib=$(word 0xc)$(word 56)$(word 24)$(word 2)$(word 0x10000)$(word 0x10000)
rm -rf "$scratch"
mkdir -p "$scratch"
program=$scratch/libro
# shellcheck disable=SC2059 # the words are the format's escapes
printf "$header$build_version$load_dylib%s\\0\\0\\0\\0\\0\\0" /usr/lib/libSystem.B.dylib > "$program"

status=0
"$check" "$asked" "$program" > "$scratch/out" 2> "$scratch/err" || status=$?
if [ -z "$refused" ]; then
    ((status == 0)) || { cat "$scratch/err" >&2; echo "macos_program_test: $case: refused" >&2; exit 1; }
elif ((status == 0)); then
    echo "macos_program_test: $case: taken, not refused as \"$refused\"" >&2
    exit 1
else
    grep -qF "$program: $refused" "$scratch/err" || {
        cat "$scratch/err" >&2
        echo "macos_program_test: $case: refused, but not as \"$refused\"" >&2
        exit 1
    }
fi
