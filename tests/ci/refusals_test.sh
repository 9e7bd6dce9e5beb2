#!/usr/bin/env bash
# A check given what it must refuse, made here on purpose; the test passes
# when the check fails with its reason:
#   deb-priority-extra DEB        check-deb, the package repacked with
#                                 `Priority: extra` (a warning of lintian's,
#                                 which exits 0 on warnings)
#   static-unprotected TARBALL CXX   check-static, the tarball given a
#                                 program built with -fno-stack-protector
#   valgrind-leak CXX             tests/valgrind.sh, a program that leaks
#   refused-reason gpg|windows    check-refused, beside a stand-in release
#                                 that stops for another reason (and, to
#                                 show the stand-in right, for its own)
#   tests/ci/refusals_test.sh CASE ARGUMENT...
source "$(dirname "$0")/../../.ci/lib.sh"
source=$(cd "$(dirname "$0")/../.." && pwd)
case=$1
shift
fail() { echo "refusals_test: $case: $*" >&2; exit 1; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# Runs a check that must fail, saying what it must.
refuses() {
    local says=$1
    shift
    if "$@" > "$scratch/said" 2>&1; then
        cat "$scratch/said" >&2
        fail "\"$*\" passed"
    fi
    grep -qF -- "$says" "$scratch/said" || { cat "$scratch/said" >&2; fail "\"$*\" did not say: $says"; }
    echo "== refused, as it must be: $says"
}

case $case in
deb-priority-extra)
    deb=$1
    mkdir "$scratch/unpacked"
    dpkg-deb -R "$deb" "$scratch/unpacked"
    sed -i 's/^Priority: .*/Priority: extra/' "$scratch/unpacked/DEBIAN/control"
    grep -qx 'Priority: extra' "$scratch/unpacked/DEBIAN/control" || fail "$deb has no Priority"
    quietly dpkg-deb --root-owner-group -b "$scratch/unpacked" "$scratch/$(basename "$deb")"
    refuses 'lintian has findings' "$source/packaging/deb/check-deb" "$scratch/$(basename "$deb")"
    ;;
static-unprotected)
    tarball=$1 cxx=$2
    printf 'int main() { return 0; }\n' > "$scratch/main.cpp"
    quietly "$cxx" -fno-stack-protector -o "$scratch/unprotected" "$scratch/main.cpp"
    refuses 'has no stack protector' "$source/packaging/static/check-static" "$tarball" "$scratch/unprotected"
    ;;
valgrind-leak)
    cxx=$1
    # The only pointer to the block is gone when the function returns.
    cat > "$scratch/leak.cpp" <<'EOF'
#include <cstdio>
[[gnu::noinline]] static void leak() { std::printf("%p\n", static_cast<void *>(new int[64])); }
int main() { leak(); return 0; }
EOF
    quietly "$cxx" -O0 -g -o "$scratch/leak" "$scratch/leak.cpp"
    refuses 'definitely lost' "$source/tests/valgrind.sh" "$scratch/leak"
    ;;
refused-reason)
    key=$1
    mkdir -p "$scratch/tree/packaging/release" "$scratch/tree/.ci"
    cp "$source/.ci/lib.sh" "$scratch/tree/.ci/"
    cp "$source/packaging/release/check-refused" "$scratch/tree/packaging/release/"
    # A release that refuses with the reason given, as CMake says it.
    stand_in() {
        printf 'message(FATAL_ERROR "%s")\n' "$1" > "$scratch/tree/packaging/release/make-release.cmake"
    }
    case $key in
    gpg) reason="The signing key is the key \$ENV{LIBRO_SIGNING_KEY}, not \$ENV{LIBRO_SIGNING_FINGERPRINT}, the project's" ;;
    windows) reason='LIBRO_WINDOWS_KEY is not the key of the certificate in LIBRO_WINDOWS_CERT' ;;
    *) fail "no key $key" ;;
    esac
    stand_in "$reason"
    quietly "$scratch/tree/packaging/release/check-refused" "$key" "$scratch/settings.cmake"
    stand_in 'The release could not find its tarball'
    refuses 'the refusal does not say' "$scratch/tree/packaging/release/check-refused" "$key" \
        "$scratch/settings.cmake"
    ;;
*)
    echo "refusals_test: no case $case" >&2
    exit 2
    ;;
esac
