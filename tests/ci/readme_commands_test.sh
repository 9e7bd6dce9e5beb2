#!/usr/bin/env bash
# .ci/readme-commands, in a copy of it with a stand-in for cmake and for the
# program it builds, which prints the record back only when given it
# through a pipe, as the README types it (a file given as the input would be
# seekable, which the program reads apart); CASE is one of
#   piped          the stand-in prints the record back: the step passes
#   record_wrong   the stand-in prints another record: the step fails
#   readme_commands_test.sh SOURCE SCRATCH CASE
set -euo pipefail
source=$1 scratch=$2 case=$3
fail() { echo "readme_commands_test: $case: $*" >&2; exit 1; }

rm -rf "$scratch"
tree=$scratch/tree
mkdir -p "$tree/.ci" "$tree/tests" "$tree/build" "$scratch/bin"
cp "$source/.ci/readme-commands" "$source/.ci/lib.sh" "$tree/.ci/"
cp -r "$source/tests/record" "$tree/tests/"
printf '#!/bin/sh\n' > "$scratch/bin/cmake"
transcript=$tree/tests/record/transcript
case $case in
piped) printed=$transcript ;;
record_wrong)
    printed=$scratch/other
    { cat "$transcript"; echo '(one line more)'; } > "$printed" ;;
*)
    echo "readme_commands_test: no case $case" >&2
    exit 2 ;;
esac
cat > "$tree/build/libro" <<EOF
#!/bin/sh
[ -p /dev/stdin ] || { echo "libro stand-in: given a file, not a pipe" >&2; exit 1; }
cat > /dev/null
cat "$printed"
EOF
chmod +x "$scratch/bin/cmake" "$tree/build/libro"

status=0
PATH=$scratch/bin:$PATH "$tree/.ci/readme-commands" > "$scratch/out" 2> "$scratch/err" < /dev/null \
    || status=$?
case $case in
piped)
    ((status == 0)) || { cat "$scratch/err" >&2; fail "the step failed"; } ;;
record_wrong)
    ((status != 0)) || fail "the step passed a program that printed another record"
    grep -q 'did not print the record back' "$scratch/err" \
        || { cat "$scratch/err" >&2; fail "the step failed otherwise"; } ;;
esac
