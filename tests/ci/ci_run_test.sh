#!/usr/bin/env bash
# .ci/run as CI runs it, started without CI set, in a copy of the steps that
# run tests (.ci/run, .ci/readme-commands, .ci/architectures) with stand-ins
# for cmake, ctest and the other steps, which log each call:
#   ci_and_no_tests   every ctest runs with CI=true and says --no-tests=error,
#                     and every test preset a workflow runs errs with no tests
#   each_skip_fails   a test skipped in any one of the calls that run tests
#                     fails the run there, naming the test
#   ci_run_test.sh SOURCE SCRATCH CASE
set -euo pipefail
source=$1 scratch=$2 case=$3
fail() { echo "ci_run_test: $case: $*" >&2; exit 1; }

rm -rf "$scratch"
tree=$scratch/tree stubs=$scratch/stubs
mkdir -p "$tree/.ci" "$tree/tests/ci" "$tree/build" "$stubs"
cp -r "$source/tests/record" "$tree/tests/"
for file in run lib.sh labels readme-commands architectures; do
    cp "$source/.ci/$file" "$tree/.ci/"
done
# Every other step, and the stand-in for the program the README builds.
for step in "$source"/.ci/* "$source/tests/ci/libc6_symbols_test.sh"; do
    stub=$tree/${step#"$source"/}
    [ -e "$stub" ] && continue
    ! grep -qE '^[^#]*\<ctest +-' "$step" || fail "${step#"$source"/} runs ctest, and this test runs it only as a stand-in"
    # shellcheck disable=SC2016 # expanded by the stand-in
    printf '#!/bin/sh\necho "step %s CI=${CI-}" >> "$CALLS"\n' "${step#"$source"/}" > "$stub"
    chmod +x "$stub"
done
# It reads its input to the end, so that the pipe that gives it the record
# never meets a closed end (SIGPIPE, under pipefail).
printf '#!/bin/sh\ncat > /dev/null\ncat "%s"\n' "$tree/tests/record/transcript" > "$tree/build/libro"
chmod +x "$tree/build/libro"

# The workflows that end with tests, and their test presets.
cat > "$scratch/testing-workflows.cmake" <<'EOF'
file(READ ${PRESETS} presets)
string(JSON count LENGTH "${presets}" workflowPresets)
math(EXPR last "${count} - 1")
foreach(workflow RANGE ${last})
  string(JSON steps LENGTH "${presets}" workflowPresets ${workflow} steps)
  math(EXPR last_step "${steps} - 1")
  foreach(step RANGE ${last_step})
    string(JSON type GET "${presets}" workflowPresets ${workflow} steps ${step} type)
    if(type STREQUAL "test")
      string(JSON name GET "${presets}" workflowPresets ${workflow} name)
      string(JSON preset GET "${presets}" workflowPresets ${workflow} steps ${step} name)
      message(NOTICE "${name} ${preset}")
    endif()
  endforeach()
endforeach()
EOF
cmake -DPRESETS="$source/CMakePresets.json" -P "$scratch/testing-workflows.cmake" \
    2> "$scratch/testing-workflows"

# The stand-ins: each call that runs tests is counted, and the one SKIP_AT
# counts reports a test skipped, as ctest does, and passes.
cat > "$stubs/run-tests" <<'EOF'
#!/bin/sh
calls=$(($(cat "$COUNT") + 1))
echo "$calls" > "$COUNT"
echo "tests $calls CI=${CI-} $*" >> "$CALLS"
if [ "$calls" = "${SKIP_AT-}" ]; then
    printf '100%% tests passed\n\nThe following tests did not run:\n\t  7 - stub.skipped (Skipped)\n\n'
fi
EOF
cat > "$stubs/ctest" <<'EOF'
#!/bin/sh
exec run-tests ctest "$@"
EOF
cat > "$stubs/cmake" <<EOF
#!/bin/sh
case "\$1 \$2" in
"--workflow --preset")
    grep -q "^\$3 " "$scratch/testing-workflows" && exec run-tests cmake "\$@"
    echo "cmake \$* CI=\${CI-}" >> "\$CALLS" ;;
-P*) echo "i686 i686-linux-gnu i386 gcc-i686-linux-gnu" ;;
*) echo "cmake \$* CI=\${CI-}" >> "\$CALLS" ;;
esac
EOF
chmod +x "$stubs"/*

# .ci/run with the stand-ins first on the PATH, as if started by hand.
run() {
    echo 0 > "$scratch/count"
    : > "$scratch/calls"
    env -u CI PATH="$stubs:$PATH" CALLS="$scratch/calls" COUNT="$scratch/count" SKIP_AT="${1-}" \
        "$tree/.ci/run" > "$scratch/out" 2> "$scratch/err" < /dev/null
}

run || { cat "$scratch/err" >&2; fail ".ci/run failed with no test skipped"; }
calls=$(cat "$scratch/count")
cp "$scratch/calls" "$scratch/calls-without-skips"
((calls > 0)) || fail ".ci/run ran no tests"
case $case in
ci_and_no_tests)
    ! grep -v 'CI=true' "$scratch/calls" || fail "the calls above ran without CI=true"
    ! grep '^tests .* ctest ' "$scratch/calls" | grep -v -- ' --no-tests=error' \
        || fail "the ctest calls above do not say --no-tests=error"
    # A workflow's test preset, given a build folder without tests.
    mkdir "$scratch/presets"
    cp "$source/CMakePresets.json" "$scratch/presets/"
    while read -r _ _ _ _ _ _ workflow _; do
        preset=$(sed -n "s/^$workflow //p" "$scratch/testing-workflows")
        if (cd "$scratch/presets" && ctest --preset "$preset") > "$scratch/no-tests" 2>&1; then
            cat "$scratch/no-tests" >&2
            fail "the workflow $workflow passes with no tests (its test preset $preset)"
        fi
    done < <(grep '^tests .* cmake --workflow --preset ' "$scratch/calls")
    ;;
each_skip_fails)
    for ((call = 1; call <= calls; call++)); do
        said=$(sed -n "s/^tests $call CI=[^ ]* //p" "$scratch/calls-without-skips")
        ! run "$call" || fail "a test skipped in \"$said\" (call $call) did not fail .ci/run"
        grep -q 'stub.skipped (Skipped)' "$scratch/err" \
            || { cat "$scratch/err" >&2; fail "a test skipped in \"$said\" was not named"; }
        [ "$(cat "$scratch/count")" = "$call" ] || fail "a test skipped in \"$said\" did not stop .ci/run"
    done
    ;;
*)
    echo "ci_run_test: no case $case" >&2
    exit 2
    ;;
esac
