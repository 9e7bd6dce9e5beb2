#!/usr/bin/env bash
# packaging/release/compare-releases, on two small releases of files made
# here, with subfolders as the repositories give dist/: each case changes
# the second, and the comparison passes or refuses it.
#   compare_test.sh COMPARE_RELEASES SCRATCH
set -euo pipefail
compare=$1 scratch=$2
fail() { echo "compare_test: $*" >&2; exit 1; }
rm -rf "$scratch"
mkdir -p "$scratch/bin"
# diffoscope's report is not what is tested here.
printf '#!/bin/sh\nexit 1\n' > "$scratch/bin/diffoscope"
chmod +x "$scratch/bin/diffoscope"
export PATH=$scratch/bin:$PATH

original=$scratch/original
for file in libro-9.9.tar.gz libro-9.9-1.x86_64.rpm libro_9.9_amd64.deb libro-9.9-win64.exe \
            libro-9.9-win64.zip libro.json libro.libro.installer.yaml libro-9.9.spdx.json SHA256SUMS \
            apt/dists/stable/Release apt/pool/main/libro_9.9_amd64.deb rpm/libro-9.9-1.x86_64.rpm \
            rpm/repodata/repomd.xml; do
    mkdir -p "$(dirname "$original/$file")"
    echo "$file" > "$original/$file"
done
signatures=(libro-signing-key.asc SHA256SUMS.asc apt/dists/stable/InRelease apt/dists/stable/Release.gpg
            rpm/repodata/repomd.xml.asc)
windows=(libro-9.9-win64.exe libro-9.9-win64.zip libro.json libro.libro.installer.yaml)

# case SIGNED OUTCOME DESCRIPTION COMMAND...: COMMAND run in a copy of the
# original, compared with it signed or not, passes or is refused.
case_() {
    local signed=$1 outcome=$2 description=$3
    shift 3
    rm -rf "$scratch/again"
    cp -r "$original" "$scratch/again"
    (cd "$scratch/again" && "$@")
    if "$compare" "$original" "$scratch/again" "$signed" > "$scratch/log" 2>&1; then
        [ "$outcome" = passes ] || { cat "$scratch/log"; fail "$description: not refused"; }
    else
        [ "$outcome" = refused ] || { cat "$scratch/log"; fail "$description: refused"; }
    fi
}
change() { for file; do echo changed >> "$file"; done; }
sign() { touch "${signatures[@]}"; change "${windows[@]}"; }
signed_and() { sign; "$@"; }

case_ "" passes "the same files" true
case_ "" refused "unsigned, an RPM changed" change libro-9.9-1.x86_64.rpm
case_ "" refused "unsigned, the repository's RPM changed" change rpm/libro-9.9-1.x86_64.rpm
case_ "" refused "unsigned, SHA256SUMS changed" change SHA256SUMS
case_ "" refused "unsigned, the bill of materials changed" change libro-9.9.spdx.json
case_ "" refused "unsigned, a file in apt/ changed" change apt/pool/main/libro_9.9_amd64.deb
case_ "" refused "unsigned, a file more in apt/" touch apt/pool/main/stale
case_ "" refused "unsigned, a file fewer in rpm/" rm rpm/repodata/repomd.xml
case_ signed passes "signed: the signatures added, the Windows files, RPMs, sums and bill changed" \
    signed_and change libro-9.9-1.x86_64.rpm rpm/libro-9.9-1.x86_64.rpm rpm/repodata/repomd.xml \
    SHA256SUMS libro-9.9.spdx.json
case_ signed refused "signed, without apt/'s InRelease" signed_and rm apt/dists/stable/InRelease
case_ signed refused "signed, the Windows installer the same" \
    signed_and cp "$original/libro-9.9-win64.exe" libro-9.9-win64.exe
case_ signed refused "signed, a .deb changed" signed_and change apt/pool/main/libro_9.9_amd64.deb
case_ signed refused "signed, the source tarball changed" signed_and change libro-9.9.tar.gz
echo "compare_test: every case as expected"
