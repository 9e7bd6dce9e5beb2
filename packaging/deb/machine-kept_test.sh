#!/usr/bin/env bash
# deb-installed run on a machine that has libro installed (a Debian root
# with the package, as root), which still has it afterwards, as it was.
#   packaging/deb/machine-kept_test.sh DEB KEPT_ROOT
source "$(dirname "$0")/../../.ci/lib.sh"
source "$(dirname "$0")/scratch-root.sh"
deb=$1 kept=$2
trap remove_scratch_root EXIT
make_scratch_root "$kept"
machine=$scratch_root
cp "$deb" "$machine/tmp/libro.deb"
quietly in_root dpkg -i /tmp/libro.deb
# The machine's libro: its package's state, and its files, as dpkg and the
# machine's shell expand them.
# shellcheck disable=SC2016
libro() {
    in_root dpkg-query -W -f '${db:Status-Abbrev} ${Version}\n' libro
    in_root sh -c 'dpkg-query -L libro | while read -r file; do [ -d "$file" ] || sha256sum "$file"; done'
}
before=$(libro)
# deb-installed there, with a Debian root of its own inside it.
mkdir -p "$machine/libro/packaging/deb"
cp "$(dirname "$0")"/{deb-installed,debian-root,scratch-root.sh} "$machine/libro/packaging/deb/"
cp -a "$kept" "$machine/debian-root"
in_root /libro/packaging/deb/deb-installed /tmp/libro.deb /debian-root
after=$(libro) || true
[ "$after" = "$before" ] || { echo "the machine's libro is not as it was: $after" >&2; exit 1; }
echo "== a machine with libro installed still has it, as it was, after deb-installed"
