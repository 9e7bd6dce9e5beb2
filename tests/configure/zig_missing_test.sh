#!/usr/bin/env bash
# The macOS build's configure where Zig is not installed: it stops with the
# one error that gives the command installing Zig, and nothing after it. Zig
# is pretended missing by the toolchain's copy in a folder with no tools/.
#   zig_missing_test.sh CMAKE SOURCE_DIR SCRATCH
set -euo pipefail
cmake=$1 source_dir=$2 scratch=$3

rm -rf "$scratch"
mkdir -p "$scratch/cmake"
cp -r "$source_dir/cmake/toolchains" "$scratch/cmake/"
status=0
"$cmake" -S "$source_dir" -B "$scratch/build" -G Ninja -DLIBRO_TARGET=aarch64-macos.11.0 \
    -DCMAKE_TOOLCHAIN_FILE="$scratch/cmake/toolchains/macos.cmake" > /dev/null \
    2> "$scratch/said" || status=$?
said=$(cat "$scratch/said")
errors=$(grep -c 'Error' <<< "$said" || true)
if ((status == 0)) || [ "$errors" != 1 ] \
   || ! grep -qxF '  Zig is not installed: (cd tools/zig && npm ci --ignore-scripts)' <<< "$said"; then
    echo "zig_missing_test: the configure exited with status $status and said:" >&2
    echo "$said" >&2
    exit 1
fi
