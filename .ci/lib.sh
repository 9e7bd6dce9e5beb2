# Sourced by every step in .ci/: stop at the first command that fails, and
# say which one, where, and with what status, in the step's own words.
set -euo pipefail
set -o errtrace
trap 'echo "${BASH_SOURCE[0]##*/}:$LINENO: \"$BASH_COMMAND\" exited with status $?" >&2' ERR

# Runs a command with its output held back, and shows that output only if
# the command fails.
quietly() {
    local log status=0
    log=$(mktemp)
    "$@" > "$log" 2>&1 || status=$?
    ((status == 0)) || cat "$log" >&2
    rm -f "$log"
    return "$status"
}
