#!/bin/sh
# tools/run-under-wine.sh opens nothing for writing in the shared temporary
# folder, where another user may plant a link by any name it would use: one
# planted by the name its lock had once leads to a file left as it was.
#   run_under_wine_windows.sh
set -eu
cd "$(dirname "$0")/.."
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "run_under_wine_windows: $*" >&2; exit 1; }
mkdir "$scratch/tmp"
echo "another user's" > "$scratch/file"
link=libro-wine-$(id -u).lock
ln -s "$scratch/file" "$scratch/tmp/$link"
TMPDIR=$scratch/tmp tools/run-under-wine.sh cmd /c exit
[ "$(cat "$scratch/file")" = "another user's" ] || fail "the file a link in TMPDIR led to was written"
