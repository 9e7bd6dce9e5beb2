#!/usr/bin/env bash
# The release's choice of the key that signs it (signing-key.cmake), as the
# release makes it, against a keyring of throwaway keys: the key named is
# taken when it is the one pinned, however the fingerprint is written, or
# when none is pinned, and so is a key with an encryption subkey, as gpg
# makes one by default; another key, a name that gives two keys, and one
# that gives none are refused, each saying why.
#   signing_test.sh CMAKE SIGNING_KEY_CMAKE SCRATCH
set -euo pipefail
cmake=$1 signing_key=$2 scratch=$3
fail() { echo "signing_test: $*" >&2; exit 1; }
rm -rf "$scratch"
mkdir -p "$scratch"
# The keyring in /tmp: gpg-agent's socket is in it, and a socket's path
# must be short.
GNUPGHOME=$(mktemp -d)
export GNUPGHOME
trap 'gpgconf --kill gpg-agent 2> /dev/null || true; rm -rf "$GNUPGHOME"' EXIT
for who in one two; do
    gpg --batch --quiet --passphrase '' --quick-generate-key "$who <$who@test.invalid>" \
        ed25519 sign never 2> /dev/null
done
fingerprint() {
    gpg --batch --with-colons --list-secret-keys "$1" 2> /dev/null | awk -F: '$1 == "fpr" { print $10; exit }'
}
gpg --batch --quiet --passphrase '' --quick-generate-key "default <default@default.invalid>" \
    default default never 2> /dev/null
one=$(fingerprint one@test.invalid)
two=$(fingerprint two@test.invalid)
default=$(fingerprint default@default.invalid)
# As gpg --fingerprint shows it, in lower case.
shown=$(sed 's/..../& /g; s/ $//' <<< "${one,,}")

# key | pinned | status | what the release says, its lines joined
cases="one@test.invalid|$one|0|signs with $one
$one|$shown|0|signs with $one
one@test.invalid||0|signs with $one
default@default.invalid|$default|0|signs with $default
$two|$one|1|LIBRO_SIGNING_KEY=$two is the key $two, not $one, the project's (CMakeLists.txt): nothing is signed
test.invalid|$one|1|LIBRO_SIGNING_KEY=test.invalid names 2 keys: name one, by its fingerprint
nobody@test.invalid||1|LIBRO_SIGNING_KEY=nobody@test.invalid names no secret key of gpg's"
while IFS='|' read -r key pinned status expected; do
    printf '%s\n' "include(\"$signing_key\")" \
        "signing_fingerprint(\"$key\" \"$pinned\" CMakeLists.txt fingerprint)" \
        "message(\"signs with \${fingerprint}\")" > "$scratch/choose.cmake"
    said=$("$cmake" -P "$scratch/choose.cmake" 2>&1) && got=0 || got=$?
    said=$(tr -s ' \n' ' ' <<< "$said")
    if [ "$got" != "$status" ] || [[ $said != *"$expected"* ]]; then
        fail "key $key, pinned \"$pinned\": status $got, saying \"$said\"; expected $status, \"$expected\""
    fi
done <<< "$cases"
