#!/usr/bin/env bash
# packaging/windows/check-manifests refuses the manifests in DIST made
# wrong in one way at a time, naming what is wrong, and takes them as made.
#   refused_test.sh DIST
source "$(dirname "$0")/../../.ci/lib.sh"
cd "$(dirname "$0")/../.."
dist=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "refused_test: $*" >&2; exit 1; }
check=packaging/windows/check-manifests
quietly "$check" "$dist"

# The n-th InstallerSha256 of winget's installer manifest with its last digit changed.
installer_sum_changed() {
    awk -v n="$1" '$1 == "InstallerSha256:" && ++seen == n {
                       last = substr($0, length); $0 = substr($0, 1, length - 1) (last == "0" ? "1" : "0")
                   } 1' "$2/libro.libro.installer.yaml" > "$2/changed"
    mv "$2/changed" "$2/libro.libro.installer.yaml"
}
# Scoop's manifest changed by the Python given, which changes `manifest`.
scoop() { # scoop DIRECTORY CHANGE
    python3 -c "import json, sys
manifest = json.load(open(sys.argv[1]))
$2
json.dump(manifest, open(sys.argv[1], 'w'), indent=4)" "$1/libro.json"
}
fault() { # fault CASE DIRECTORY
    case $1 in
    zip_sum) installer_sum_changed 1 "$2" ;;
    installer_sum) installer_sum_changed 2 "$2" ;;
    sums_swapped)
        awk 'NR == FNR { if ($1 == "InstallerSha256:") sums[++n] = $2; next }
             $1 == "InstallerSha256:" { $0 = "  InstallerSha256: " sums[n--] } 1' \
            "$2/libro.libro.installer.yaml" "$2/libro.libro.installer.yaml" > "$2/swapped"
        mv "$2/swapped" "$2/libro.libro.installer.yaml"
        ;;
    scoop_sum) scoop "$2" 'download = manifest["architecture"]["64bit"]
download["hash"] = download["hash"][:-1] + ("1" if download["hash"][-1] == "0" else "0")' ;;
    scoop_for_every_architecture) scoop "$2" 'manifest.update(manifest.pop("architecture")["64bit"])' ;;
    esac
}
for case in "zip_sum|winget has not the hash of libro-*-win64.zip" \
            "installer_sum|winget has not the hash of libro-*-win64.exe" \
            "sums_swapped|winget has not the hash of" \
            "scoop_sum|libro.json has not the ZIP's address and hash" \
            "scoop_for_every_architecture|the download is not under architecture.64bit alone"; do
    name=${case%%|*} said=${case#*|}
    cp -r "$dist" "$scratch/$name"
    fault "$name" "$scratch/$name"
    if "$check" "$scratch/$name" > "$scratch/$name.log" 2>&1; then
        fail "manifests with the fault $name pass"
    fi
    # shellcheck disable=SC2053 # what is said is a pattern
    [[ $(< "$scratch/$name.log") == *$said* ]] \
        || { cat "$scratch/$name.log"; fail "the fault $name is not named"; }
done
