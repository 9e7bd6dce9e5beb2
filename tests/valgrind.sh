#!/usr/bin/env bash
# The end-to-end suite under valgrind memcheck.
#   tests/valgrind.sh [TESTS]   (default: the test build's, build/tests/transcript_tests)
source "$(dirname "$0")/../.ci/lib.sh"
cd "$(dirname "$0")/.."

# The model comparison runs thousands of processes and is left to the plain
# builds; the shell tools around the fault cases are not ours to check.
valgrind --trace-children=yes --trace-children-skip='*/env,*/bash,*/timeout,*/yes,*/head' \
    --error-exitcode=99 --leak-check=full --errors-for-leak-kinds=definite,indirect --quiet \
    "${1:-build/tests/transcript_tests}" --gtest_filter='-Seeds/*' --gtest_brief=1
