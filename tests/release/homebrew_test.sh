#!/usr/bin/env bash
# The formula's check (check-formula) refuses the release's formula made
# faulty, each time saying why: with one digit of its SHA-256 changed, that
# stand-in for brew refuses it too; without its dependency on Ninja, which
# it generates for; with its test block checking the English manual page in
# place of the Italian one.
#   homebrew_test.sh CHECK_FORMULA FORMULA TARBALL FILE...
set -euo pipefail
check=$1 formula=$2 tarball=$3
shift 3
fail() { echo "homebrew_test: $*" >&2; exit 1; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
sum=$(sha256sum "$tarball" | cut -d' ' -f1)
wrong=$(printf '%x' $(((16#${sum:0:1} + 1) % 16)))${sum:1}

# what is changed (a sed script) | what the refusal says
cases="s/$sum/$wrong/|it has not the tarball's SHA-256
/depends_on \"ninja\"/d|ninja: not a dependency of the formula
s,man/\"it/man1/libro.1\",man1/\"libro.1\",|passes without share/man/it/man1/libro.1"
while IFS='|' read -r change expected; do
    sed "$change" "$formula" > "$scratch/libro.rb"
    ! cmp -s "$formula" "$scratch/libro.rb" || fail "$change changes nothing"
    if "$check" "$scratch/libro.rb" "$tarball" "$@" > "$scratch/log" 2>&1; then
        fail "the formula changed by $change passes"
    fi
    grep -qF "$expected" "$scratch/log" || { cat "$scratch/log"; fail "$change: not refused for: $expected"; }
done <<< "$cases"

sed "s/$sum/$wrong/" "$formula" > "$scratch/libro.rb"
if ruby "$(dirname "$check")/brew.rb" "$scratch/libro.rb" "$tarball" "$scratch/brew" > "$scratch/log" 2>&1; then
    fail "brew.rb installs a formula with a wrong SHA-256"
fi
grep -q 'SHA-256 mismatch' "$scratch/log" || { cat "$scratch/log"; fail "brew.rb refuses a wrong SHA-256 for another reason"; }
