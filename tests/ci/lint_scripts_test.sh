#!/usr/bin/env bash
# The scripts .ci/lint gives shellcheck (.ci/lib.sh's shell_scripts), in a
# scratch repository of files that each hold a finding: every shell script
# is checked and named, whatever its first line, and nothing else is.
#   lint_scripts_test.sh LIB_SH SCRATCH
set -euo pipefail
lib=$1 scratch=$2

# Each file: its name, its first line, and whether it is a shell script.
files=(
    'step|#!/usr/bin/env bash|yes'
    'plain|#!/bin/sh|yes'
    'bashed|#!/bin/bash|yes'
    'options|#!/bin/sh -eu|yes'
    'env-sh|#!/usr/bin/env sh|yes'
    'sourced.sh||yes'
    'tool.py|#!/usr/bin/env python3|no'
    'page.mjs|#!/usr/bin/env node|no'
    'notes|# bash|no'
)
rm -rf "$scratch"
mkdir -p "$scratch"
cd "$scratch"
git init -q .
expected=()
for entry in "${files[@]}"; do
    IFS='|' read -r name first shell <<< "$entry"
    # An unquoted expansion, which shellcheck reports (SC2086).
    # shellcheck disable=SC2016 # written as it is, to be found there
    printf '%s\nrm $1\n' "$first" > "$name"
    [ "$shell" = no ] || expected+=("$name")
done
git add .

# shellcheck source=/dev/null
source "$lib"
trap - ERR
mapfile -d '' -t found < <(shell_scripts)
fail=0
if [ "$(printf '%s\n' "${found[@]}" | sort)" != "$(printf '%s\n' "${expected[@]}" | sort)" ]; then
    echo "lint_scripts_test: found: ${found[*]}; not: ${expected[*]}" >&2
    fail=1
fi
said=$(shellcheck "${found[@]}" 2>&1 || true)
for name in "${expected[@]}"; do
    grep -q "^In $name line 2:" <<< "$said" \
        || { echo "lint_scripts_test: shellcheck reported nothing of $name" >&2; fail=1; }
done
exit "$fail"
