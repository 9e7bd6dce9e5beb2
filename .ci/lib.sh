# shellcheck shell=bash
# Sourced by every step in .ci/: stop at the first command that fails, and
# say which one, where, and with what status, in the step's own words.
set -euo pipefail
set -o errtrace

# What failed; a function returning said_status has named its own command.
on_error() {
    local status=$1 line=$2 command=$3
    [[ $command == *said_status* ]] ||
        echo "${BASH_SOURCE[1]##*/}:$line: \"$command\" exited with status $status" >&2
}
trap 'on_error $? $LINENO "$BASH_COMMAND"' ERR

# Runs a command with its output held back; if it fails, shows that output
# and names the command.
quietly() {
    local log said_status=0
    log=$(mktemp)
    "$@" > "$log" 2>&1 || said_status=$?
    if ((said_status != 0)); then
        cat "$log" >&2
        echo "${BASH_SOURCE[1]##*/}:${BASH_LINENO[0]}: \"$*\" exited with status $said_status" >&2
    fi
    rm -f "$log"
    return "$said_status"
}

# Runs a command that runs ctest (ctest itself, or a workflow with a test
# step), its output shown as it comes. CTest counts a test skipped or
# disabled as passed: under CI such a test fails the step, named.
every_test_runs() {
    local log said_status=0 not_run test
    log=$(mktemp)
    "$@" 2>&1 | tee "$log" || said_status=$?
    not_run=$(sed -n '/^The following tests did not run:$/,/^[^[:space:]]/s/^[[:space:]]*[0-9]* - //p' "$log")
    rm -f "$log"
    if ((said_status == 0)) && [[ ${CI:-} == true && -n $not_run ]]; then
        echo "${BASH_SOURCE[1]##*/}:${BASH_LINENO[0]}: \"$*\" did not run every test, as CI must:" >&2
        # No mapfile: macOS's bash is 3.2, and the README's commands run there.
        while IFS= read -r test; do
            echo "    $test"
        done <<< "$not_run" >&2
        said_status=1
    elif ((said_status != 0)); then
        echo "${BASH_SOURCE[1]##*/}:${BASH_LINENO[0]}: \"$*\" exited with status $said_status" >&2
    fi
    return "$said_status"
}

# The labels of the checks .ci/run runs in a build folder, as ctest's -L
# takes them (.ci/labels). Where it lists none, or no line names the folder,
# the pattern matches no label, so that a ctest told --no-tests=error fails:
# a failure inside "$(labels ...)" would not stop the step.
labels() {
    local folder=$1 pattern preset listed
    while read -r pattern preset listed; do
        # shellcheck disable=SC2053 # the folder is matched against a pattern
        if [[ $pattern != '#'* && $folder == $pattern ]]; then
            if [[ $listed == - || $preset == compiled ]]; then
                echo "lib.sh: .ci/labels lists no labels for $folder" >&2
                echo '^$'
            else
                echo "^(${listed// /|})\$"
            fi
            return 0
        fi
    done < "$(dirname "${BASH_SOURCE[0]}")/labels"
    echo "lib.sh: .ci/labels names no build folder $folder" >&2
    echo '^$'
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
