#!/usr/bin/env bash
# A first configure on a machine that lacks some of what the build needs:
# one configure names everything missing, each with the Debian packages the
# README gives, and stops before writing any build file. The static program
# alone needs musl: without it, the static program and its tests are left
# out with one line saying so (under CI, which runs every test, it is named
# missing); with musl elsewhere than Debian keeps it, musl-gcc on the PATH
# finds it. What is missing is pretended: GoogleTest by CMake's switch that
# disables its find_package, musl by CMake's list of paths every search
# ignores (Debian's musl-gcc names those paths too).
#   dependencies_test.sh CMAKE GENERATOR CXX SOURCE_DIR SCRATCH CASE
set -euo pipefail
cmake=$1 generator=$2 cxx=$3 source_dir=$4 scratch=$5 case=$6
fail() { echo "dependencies_test: $case: $*" >&2; exit 1; }

no_gtest=-DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON
musl_dirs=$(printf '%s;' /usr/lib/*-linux-musl* /usr/include/*-linux-musl*)
# and the folders a musl-gcc on the PATH hands GCC, where musl is kept
# elsewhere: the first -L and -isystem of the commands it would run
if command -v musl-gcc > /dev/null; then
    commands=$(musl-gcc -### -x c /dev/null -o /dev/null 2>&1 || true)
    for option in -L -isystem; do
        musl_dirs+=$(grep -o -e " $option *[^ ]*" <<< "$commands" | head -n 1 | sed "s/^ $option *//")\;
    done
fi
no_musl=-DCMAKE_IGNORE_PATH=${musl_dirs%;}
left_out='Left out, with musl, for the static program, not found'
# Each case: the configure's options, whether CI is set, and what it must
# name as missing, in the order it names them ("what" is the text before an
# entry's comma), or, where it goes on, what it must say.
ci=false said_line=''
case $case in
both_missing) options=("$no_gtest" "$no_musl") ci=true named='musl
GoogleTest and GoogleMock' ;;
googletest_missing) options=("$no_gtest") named='GoogleTest and GoogleMock' ;;
googletest_and_musl_missing) options=("$no_gtest" "$no_musl") named='GoogleTest and GoogleMock' ;;
musl_missing) options=("$no_musl") said_line=$left_out ;;
musl_elsewhere) options=("$no_musl") ;;
without_static_program) options=(-DLIBRO_STATIC=OFF "$no_gtest" "$no_musl")
    named='GoogleTest and GoogleMock' ;;
*) fail "no such case" ;;
esac

rm -rf "$scratch"
mkdir -p "$scratch"
path=$PATH
if [[ $case == musl_elsewhere ]]; then
    # musl under a prefix of its own, as Fedora's and Arch's packages keep
    # it, with a wrapper that hands GCC its folders, as musl's own does.
    musl=$scratch/musl
    mkdir -p "$musl/bin" "$musl/lib" "$musl/include"
    cp -r "/usr/lib/$(uname -m)-linux-musl/." "$musl/lib/"
    cp -r "/usr/include/$(uname -m)-linux-musl/." "$musl/include/"
    # shellcheck disable=SC2016 # the wrapper's own variables, expanded when it runs
    printf '#!/bin/sh\nexec "${REALGCC:-gcc}" "$@" -nostdinc -isystem "%s" -L"%s"\n' "$musl/include" "$musl/lib" \
        > "$musl/bin/musl-gcc"
    chmod +x "$musl/bin/musl-gcc"
    path=$musl/bin:$PATH
fi
status=0
environment=(-u CI PATH="$path")
[[ $ci == false ]] || environment+=(CI=true)
env "${environment[@]}" "$cmake" -S "$source_dir" -B "$scratch/build" -G "$generator" -DCMAKE_CXX_COMPILER="$cxx" \
    -DBUILD_TESTING=ON -DLIBRO_STATIC=ON "${options[@]}" > "$scratch/out" 2> "$scratch/said" \
    || status=$?
said=$(cat "$scratch/said")

if [[ $case == musl_missing || $case == musl_elsewhere ]]; then
    ((status == 0)) || fail "the configure stopped: $said"
    lines=$(grep -c '^-- Left out, with musl' "$scratch/out" || true)
    if [[ -n $said_line ]]; then
        if [ "$lines" != 1 ] || ! grep -q "^-- $said_line" "$scratch/out"; then
            fail "it did not say once that the static program is left out: $(cat "$scratch/out")"
        fi
        if "$cmake" --build "$scratch/build" --target help | grep -q 'libro-static'; then
            fail "the static program is still built"
        fi
        if ctest --test-dir "$scratch/build" -N | grep -q ' static\.'; then
            fail "the static program's tests are still there"
        fi
    else
        [ "$lines" = 0 ] || fail "it left the static program out: $(cat "$scratch/out")"
        grep -q -- "-isystem $musl/include" "$scratch/build/compile_commands.json" \
            || fail "the static program is not compiled against $musl/include"
        env "${environment[@]}" "$cmake" --build "$scratch/build" --target libro-static > /dev/null \
            || fail "the static program did not build"
        grep -q "$musl/lib/libc.a" "$scratch/build/build.ninja" \
            || fail "the static program is not linked with $musl/lib/libc.a"
        "$scratch/build/static/libro" < "$source_dir/tests/record/input" > "$scratch/transcript" \
            || fail "the static program failed on the record"
        cmp "$scratch/transcript" "$source_dir/tests/record/transcript" \
            || fail "the static program did not print the record back"
    fi
    exit 0
fi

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
