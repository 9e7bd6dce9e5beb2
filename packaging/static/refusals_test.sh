#!/usr/bin/env bash
# A check given a tarball made wrong on purpose, which it must refuse (the
# test matches the reason it prints):
#   dynamic-program TARBALL PROGRAM  check-static, the tarball's program
#                                    swapped for the dynamic PROGRAM
#   incomplete-unpacking TARBALL     static-installed, BusyBox's tar leaving
#                                    out a file that the other tars unpack
source "$(dirname "$0")/../../.ci/lib.sh"
case=$1 tarball=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
case $case in
dynamic-program)
    name=$(basename "$tarball" .tar.gz)
    epoch=$(tar -tvzf "$tarball" --full-time | awk '{ print $4 "T" $5 "Z"; exit }' | date -f - +%s)
    mkdir "$scratch/unpacked"
    tar -xzf "$tarball" -C "$scratch/unpacked"
    strip --strip-all --remove-section=.comment -o "$scratch/unpacked/$name/bin/libro" "$3"
    tar -tzf "$tarball" > "$scratch/listing"
    tar --create --gzip --file="$scratch/$name.tar.gz" --directory="$scratch/unpacked" \
        --no-recursion --verbatim-files-from --files-from="$scratch/listing" --format=gnu \
        --mtime=@"$epoch" --owner=0 --group=0 --numeric-owner
    "$(dirname "$0")/check-static" "$scratch/$name.tar.gz"
    ;;
incomplete-unpacking)
    busybox=$(command -v busybox)
    mkdir "$scratch/bin"
    # Its tar given every member by name but the README.
    cat > "$scratch/bin/busybox" <<END
#!/bin/sh
[ "\$1" = tar ] || exec $busybox "\$@"
for word; do case \$word in *.tar.gz) tarball=\$word ;; esac; done
exec $busybox "\$@" \$($busybox tar -tzf "\$tarball" | grep -v '/README\$')
END
    chmod +x "$scratch/bin/busybox"
    PATH=$scratch/bin:$PATH "$(dirname "$0")/static-installed" "$tarball"
    ;;
esac
