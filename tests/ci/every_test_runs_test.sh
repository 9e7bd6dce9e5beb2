#!/usr/bin/env bash
# .ci/every-test-runs on a made-up tree: one build folder whose suite is one
# test, with checks labelled a and b (check.a making its target first), and
# the .ci/labels the CASE gives:
#   every_label_listed   a and b: every test is run
#   label_left_out       a alone: check.b is named
#   folder_left_out      no line for the folder: each of its tests is named
#   every_test_runs_test.sh EVERY_TEST_RUNS SCRATCH CASE
set -euo pipefail
every_test_runs=$1 scratch=$2 case=$3
fail() { echo "every_test_runs_test: $case: $*" >&2; exit 1; }

case $case in
every_label_listed) line='build-x  x  a b' named=() ;;
label_left_out) line='build-x  x  a' named=(check.b) ;;
folder_left_out) line='build-y  y  a b' named=(suite.one check.a made.x check.b) ;;
*)
    echo "every_test_runs_test: no case $case" >&2
    exit 2 ;;
esac

rm -rf "$scratch"
tree=$scratch/tree
mkdir -p "$tree/.ci"
cp "$every_test_runs" "$tree/.ci/"
printf '# folder preset labels\n%s\n' "$line" > "$tree/.ci/labels"
cat > "$tree/CMakeLists.txt" <<'EOF'
cmake_minimum_required(VERSION 3.25)
project(made_up NONE)
enable_testing()
add_test(NAME suite.one COMMAND true)
add_test(NAME check.a COMMAND true)
add_test(NAME made.x COMMAND true)
add_test(NAME check.b COMMAND true)
set_tests_properties(check.a PROPERTIES LABELS "package;a" FIXTURES_REQUIRED made.x)
set_tests_properties(made.x PROPERTIES LABELS package FIXTURES_SETUP made.x)
set_tests_properties(check.b PROPERTIES LABELS "package;b")
EOF
cat > "$tree/CMakePresets.json" <<'EOF'
{
  "version": 6,
  "configurePresets": [{ "name": "x", "binaryDir": "${sourceDir}/build-x" }],
  "testPresets": [
    { "name": "x", "configurePreset": "x", "filter": { "exclude": { "label": "^package$" } } }
  ]
}
EOF
cmake -S "$tree" -B "$tree/build-x" > "$scratch/configured" 2>&1 || { cat "$scratch/configured" >&2; exit 1; }

status=0
"$tree/.ci/every-test-runs" "$tree" > "$scratch/out" 2> "$scratch/err" || status=$?
if ((${#named[@]} == 0)); then
    ((status == 0)) || { cat "$scratch/err" >&2; fail "it failed with every test run"; }
    exit 0
fi
((status != 0)) || fail "it passed, with ${named[*]} not run"
for test in "${named[@]}"; do
    grep -q "^    build-x: $test " "$scratch/err" || { cat "$scratch/err" >&2; fail "it did not name $test"; }
done
[ "$(grep -c '^    build-x: ' "$scratch/err")" = "${#named[@]}" ] \
    || { cat "$scratch/err" >&2; fail "it named more than ${named[*]}"; }
