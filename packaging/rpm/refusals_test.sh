#!/usr/bin/env bash
# rpm-installed given an RPM made from a recipe changed on purpose, which it
# must refuse (the test matches the reason it prints):
#   file-left         its removal leaves a file
#   italian-unmarked  the Italian page not marked %lang(it), so that a system
#                     keeping English alone installs it all the same
#   packaging/rpm/refusals_test.sh CASE TARBALL RECIPE RPM
source "$(dirname "$0")/../../.ci/lib.sh"
case=$1 tarball=$2 recipe=$3 rpm=$4
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
epoch=$(tar -tvzf "$tarball" --full-time | awk '{ print $4 "T" $5 "Z"; exit }' | date -f - +%s)
case $case in
file-left) sed '/^%files/i %post -p <lua>\nio.open("/usr/share/libro-left", "w"):close()\n' "$recipe" ;;
italian-unmarked) sed 's/^%lang(it) //' "$recipe" ;;
esac > "$scratch/changed.rpmbuild"
! cmp -s "$recipe" "$scratch/changed.rpmbuild" || { echo "$case: the recipe is unchanged" >&2; exit 2; }
mkdir "$scratch/changed"
quietly cmake -DRECIPE="$scratch/changed.rpmbuild" -DTARBALL="$tarball" -DTOPDIR="$scratch/rpmbuild" \
    -DARCH="$(rpm -qp --qf '%{ARCH}' "$rpm")" -DOUTPUT="$scratch/changed/${rpm##*/}" -DEPOCH="$epoch" \
    -P "$(dirname "$0")/make-rpm.cmake"
"$(dirname "$0")/rpm-installed" "$scratch/changed/${rpm##*/}"
