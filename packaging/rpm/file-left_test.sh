#!/usr/bin/env bash
# rpm-installed given an RPM whose removal leaves a file, which it must refuse
# (the test matches the reason it prints):
#   packaging/rpm/file-left_test.sh TARBALL RECIPE RPM
source "$(dirname "$0")/../../.ci/lib.sh"
tarball=$1 recipe=$2 rpm=$3
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
epoch=$(tar -tvzf "$tarball" --full-time | awk '{ print $4 "T" $5 "Z"; exit }' | date -f - +%s)
sed '/^%files/i %post -p <lua>\nio.open("/usr/share/libro-left", "w"):close()\n' "$recipe" \
    > "$scratch/left.rpmbuild"
mkdir "$scratch/left"
quietly cmake -DRECIPE="$scratch/left.rpmbuild" -DTARBALL="$tarball" -DTOPDIR="$scratch/rpmbuild" \
    -DARCH="$(rpm -qp --qf '%{ARCH}' "$rpm")" -DOUTPUT="$scratch/left/${rpm##*/}" -DEPOCH="$epoch" \
    -P "$(dirname "$0")/make-rpm.cmake"
"$(dirname "$0")/rpm-installed" "$scratch/left/${rpm##*/}"
