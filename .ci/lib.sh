# shellcheck shell=bash
# Sourced by every step in .ci/: stop at the first command that fails, and
# say which one, where, and with what status, in the step's own words.
set -euo pipefail
set -o errtrace

# What failed; quietly has already named its own command.
on_error() {
    local status=$1 line=$2 command=$3
    [[ $command == *quietly_status* ]] ||
        echo "${BASH_SOURCE[1]##*/}:$line: \"$command\" exited with status $status" >&2
}
trap 'on_error $? $LINENO "$BASH_COMMAND"' ERR

# Runs a command with its output held back; if it fails, shows that output
# and names the command.
quietly() {
    local log quietly_status=0
    log=$(mktemp)
    "$@" > "$log" 2>&1 || quietly_status=$?
    if ((quietly_status != 0)); then
        cat "$log" >&2
        echo "${BASH_SOURCE[1]##*/}:${BASH_LINENO[0]}: \"$*\" exited with status $quietly_status" >&2
    fi
    rm -f "$log"
    return "$quietly_status"
}

# Every architecture the project cross-builds for, a line each, as the
# table of cmake/processor-name.cmake gives them:
#   <arch> <GNU triple> <Debian architecture> <Debian packages it needs...>
architectures() {
    cmake -P "$(dirname "${BASH_SOURCE[0]}")/../tools/architectures.cmake"
}

# Every shell script git holds, each followed by a NUL: those named *.sh, and
# those whose first line runs sh or bash, by path or through env (the steps
# in .ci/ among them).
shell_scripts() {
    local file
    while IFS= read -r -d '' file; do
        if [[ $file == *.sh ]] || head -n 1 "$file" | grep -qE '^#!.*[/ ](ba)?sh( |$)'; then
            printf '%s\0' "$file"
        fi
    done < <(git ls-files -z)
}
