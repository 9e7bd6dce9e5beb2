# shellcheck shell=bash
# Sourced by the checks that install a .deb: a throwaway copy of the kept
# Debian root (packaging/deb/debian-root), beside it, and the check's own
# scripts and record copied in, so that what runs in it sees that root alone.
#   make_scratch_root KEPT    sets scratch_root; remove_scratch_root removes it
#   in_root COMMAND...        runs COMMAND chrooted there, from the copy of
#                             the tree at /libro
make_scratch_root() {
    local kept=$1 tree
    tree=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
    "$tree/packaging/deb/debian-root" "$kept"
    scratch_root=$(mktemp -d -p "$(dirname "$kept")" scratch-root.XXXXXX)
    cp -a "$kept/." "$scratch_root"
    mkdir -p "$scratch_root/libro/.ci" "$scratch_root/libro/packaging/linux" "$scratch_root/libro/tests"
    cp "$tree/.ci/lib.sh" "$scratch_root/libro/.ci/"
    cp "$tree/packaging/linux/check-installed" "$scratch_root/libro/packaging/linux/"
    cp -r "$tree/tests/record" "$scratch_root/libro/tests/"
}

remove_scratch_root() {
    [ -n "${scratch_root:-}" ] || return 0
    rm -rf --one-file-system "$scratch_root"
}

in_root() {
    env -u LC_ALL -u LANGUAGE chroot "$scratch_root" "$@"
}
