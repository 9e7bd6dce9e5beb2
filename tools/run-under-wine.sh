#!/bin/sh
# Runs a Windows test program under wine, silent but for the program itself.
# One server of wine's serves the whole test run: started once, persistent, and
# warmed up by a first run with its output detached, because the helpers that
# first run starts stay alive and would hold the caller's pipes open.
wine=$(dirname "$0")/wine.sh
# The lock is not handed down: the server and the helpers live on, and
# would hold it for good.
{
    flock 9
    if wineserver -p < /dev/null > /dev/null 2>&1 9>&-; then
        "$wine" cmd /c exit < /dev/null > /dev/null 2>&1 9>&-
    fi
} 9> "${TMPDIR:-/tmp}/libro-wine-$(id -u).lock"
exec "$wine" "$@"
