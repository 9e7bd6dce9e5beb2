#!/usr/bin/env bash
# check-signed takes SHA256SUMS.asc for the release's own only when it is a
# signature by the published key itself: the published key's own signature
# is taken, and a good signature by another key, a signing subkey that the
# published key file carries, is refused, naming the fingerprint. (No RPM
# follows here: the check goes on to them, and fails there, once it has
# taken the signature.)
#   signed_test.sh CHECK_SIGNED SCRATCH
set -euo pipefail
check_signed=$1 scratch=$2
fail() { echo "signed_test: $*" >&2; exit 1; }
rm -rf "$scratch"
mkdir -p "$scratch/unsigned"
# The keyring in /tmp: gpg-agent's socket is in it, and a socket's path
# must be short.
GNUPGHOME=$(mktemp -d)
export GNUPGHOME
trap 'gpgconf --kill gpg-agent 2> /dev/null || true; rm -rf "$GNUPGHOME"' EXIT
gpg --batch --quiet --passphrase '' --quick-generate-key "release <release@test.invalid>" \
    ed25519 sign never 2> /dev/null
fingerprint=$(gpg --batch --with-colons --list-secret-keys 2> /dev/null | awk -F: '$1 == "fpr" { print $10; exit }')
gpg --batch --quiet --passphrase '' --quick-add-key "$fingerprint" ed25519 sign never 2> /dev/null
subkey=$(gpg --batch --with-colons --list-secret-keys 2> /dev/null \
         | awk -F: '$1 == "ssb" { getline; print $10; exit }')

# signer | what the check says
cases="$fingerprint|-- every RPM
$subkey|SHA256SUMS.asc is not a signature by $fingerprint"
while IFS='|' read -r signer expected; do
    dist=$scratch/$signer
    mkdir "$dist"
    gpg --batch --armor --export "$fingerprint" > "$dist/libro-signing-key.asc"
    (cd "$dist" && sha256sum libro-signing-key.asc > SHA256SUMS)
    gpg --batch --local-user "$signer!" --armor --detach-sign --output "$dist/SHA256SUMS.asc" \
        "$dist/SHA256SUMS" 2> /dev/null
    said=$("$check_signed" "$dist" "$scratch/unsigned" "$fingerprint" 2>&1) || true
    [[ $said == *"$expected"* ]] || fail "signed by $signer, the check says: $said
and not: $expected"
done <<< "$cases"
