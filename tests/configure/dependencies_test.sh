#!/usr/bin/env bash
# A first configure on a machine that lacks some of what the build needs:
# one configure names everything missing, each with the Debian packages the
# README gives, and stops before writing any build file. The static program
# alone needs musl; without it (as where it is not built) musl is no need.
# What is missing is pretended: GoogleTest by CMake's switch that disables
# its find_package, musl by CMake's list of paths every search ignores.
#   dependencies_test.sh CMAKE GENERATOR CXX SOURCE_DIR SCRATCH CASE
set -euo pipefail
cmake=$1 generator=$2 cxx=$3 source_dir=$4 scratch=$5 case=$6
fail() { echo "dependencies_test: $case: $*" >&2; exit 1; }

no_gtest=-DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON
musl_dirs=$(printf '%s;' /usr/lib/*-linux-musl*)
no_musl=-DCMAKE_IGNORE_PATH=${musl_dirs%;}
# Each case: the configure's options, and what it must name as missing, in
# the order it names them ("what" is the text before an entry's comma).
case $case in
both_missing) options=("$no_gtest" "$no_musl") named='musl
GoogleTest and GoogleMock' ;;
googletest_missing) options=("$no_gtest") named='GoogleTest and GoogleMock' ;;
musl_missing) options=("$no_musl") named='musl' ;;
without_static_program) options=(-DLIBRO_STATIC=OFF "$no_gtest" "$no_musl")
    named='GoogleTest and GoogleMock' ;;
*) fail "no such case" ;;
esac

rm -rf "$scratch"
mkdir -p "$scratch"
status=0
"$cmake" -S "$source_dir" -B "$scratch/build" -G "$generator" -DCMAKE_CXX_COMPILER="$cxx" \
    -DBUILD_TESTING=ON -DLIBRO_STATIC=ON "${options[@]}" > /dev/null 2> "$scratch/said" || status=$?
said=$(cat "$scratch/said")
((status != 0)) || fail "the configure went on"
if [ -e "$scratch/build/CMakeFiles/rules.ninja" ] || [ -e "$scratch/build/Makefile" ]; then
    fail "the configure wrote build files"
fi
entries=$(sed -n 's/^ *- //p' <<< "$said")
[ "$(cut -d, -f1 <<< "$entries")" = "$named" ] || fail "it named:
$entries
and not only, in this order:
$named
It said:
$said"
# Every package it asks for is one the README's test paragraph names.
readme=$(sed -n '/^## Run every test/,/^## /p' "$source_dir/README.md")
packages=$(sed -n 's/.*apt-get install \([^)]*\)).*/\1/p' <<< "$entries" | tr ' ' '\n')
[ -n "$packages" ] || fail "it names no package to install: $entries"
for package in $packages; do
    grep -qF "\`$package\`" <<< "$readme" || fail "the README's test paragraph does not name $package"
done
