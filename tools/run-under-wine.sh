#!/bin/sh
# Runs a Windows test program under wine, silent but for the program itself.
# One server of wine's serves the whole test run: started once, persistent, and
# warmed up by a first run with its output detached, because the helpers that
# first run starts stay alive and would hold the caller's pipes open.
wine=$(dirname "$0")/wine.sh
# The runs take turns at that first run by a lock on the folder of wine's
# prefix, whose server it is: a folder of the user's own, opened for
# reading, so that nothing is made, nor a link followed, in the shared
# temporary folder. Wine fills a prefix's folder made empty beforehand.
prefix=${WINEPREFIX:-$HOME/.wine}
mkdir -p "$prefix"
# The lock is not handed down: the server and the helpers live on, and
# would hold it for good.
{
    flock 9
    if wineserver -p < /dev/null > /dev/null 2>&1 9>&-; then
        "$wine" cmd /c exit < /dev/null > /dev/null 2>&1 9>&-
    fi
} 9< "$prefix"
exec "$wine" "$@"
