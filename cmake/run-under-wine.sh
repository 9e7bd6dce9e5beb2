#!/bin/sh
# Runs a Windows test program under wine, silent but for the program itself.
# One wine server serves the whole test run: started once, persistent, and
# warmed up by a first run with its output detached, because the helpers that
# first run starts stay alive and would hold the caller's pipes open.
export WINEDEBUG=-all
loader=/usr/lib/wine/wine64
[ -x "$loader" ] || loader=wine
{
    flock 9
    if wineserver -p < /dev/null > /dev/null 2>&1; then
        "$loader" cmd /c exit < /dev/null > /dev/null 2>&1
    fi
} 9> "${TMPDIR:-/tmp}/libro-wine-$(id -u).lock"
exec "$loader" "$@"
