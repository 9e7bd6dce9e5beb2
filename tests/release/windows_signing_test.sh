#!/usr/bin/env bash
# The certificate and key that sign the Windows programs, as sign.cmake
# checks them before the release builds anything: a pair that cannot sign
# is refused, the message naming the variable at fault and printing nothing
# of the key; a certificate with its own key is taken.
#   windows_signing_test.sh CMAKE SIGN_CMAKE SCRATCH
set -euo pipefail
cmake=$1 sign=$2 scratch=$3
fail() { echo "windows_signing_test: $*" >&2; exit 1; }
rm -rf "$scratch"
mkdir -p "$scratch/a-directory"
cd "$scratch"

key() { openssl genpkey -algorithm RSA -pkeyopt rsa_keygen_bits:2048 -out "$1" 2> /dev/null; }
key signer.key
key other.key
openssl req -x509 -key signer.key -days 1 -subj '/CN=libro signing test' -out signer.pem 2> /dev/null
openssl pkey -in signer.key -aes256 -passout pass:secret -out with-passphrase.key 2> /dev/null

# CERT | KEY | what the refusal says, empty when the pair is taken
cases=(
    "signer.pem|signer.key|"
    "missing.pem|signer.key|LIBRO_WINDOWS_CERT names no file: missing.pem"
    "a-directory|signer.key|LIBRO_WINDOWS_CERT names no file: a-directory"
    "signer.key|signer.key|LIBRO_WINDOWS_CERT holds no PEM certificate: signer.key"
    "|signer.key|LIBRO_WINDOWS_CERT is empty"
    "signer.pem||LIBRO_WINDOWS_KEY is empty"
    "signer.pem|missing.key|LIBRO_WINDOWS_KEY names no file: missing.key"
    "signer.pem|signer.pem|LIBRO_WINDOWS_KEY holds no PEM private key without a passphrase: signer.pem"
    "signer.pem|with-passphrase.key|LIBRO_WINDOWS_KEY holds no PEM private key without a passphrase: with-passphrase.key"
    "signer.pem|other.key|LIBRO_WINDOWS_KEY is not the key of the certificate in LIBRO_WINDOWS_CERT: other.key does not match signer.pem"
)
# A line of the key's body, which no message may show.
secret=$(sed -n 2p signer.key)
for case in "${cases[@]}"; do
    IFS='|' read -r cert key expected <<< "$case"
    status=0
    "$cmake" -DCERT="$cert" -DKEY="$key" -P "$sign" < /dev/null > output 2>&1 || status=$?
    # CMake wraps its messages' lines.
    said=$(tr -s ' \n' '  ' < output)
    if [ -z "$expected" ]; then
        ((status == 0)) || fail "$cert and $key refused: $said"
    else
        ((status != 0)) || fail "$cert and $key taken, not refused with: $expected"
        [[ $said == *"$expected"* ]] || fail "$cert and $key: not '$expected' but: $said"
    fi
    ! grep -qF -- "$secret" output || fail "$cert and $key: the key shown"
done
