#!/bin/sh
# Runs a Windows test program under wine, silent but for the program itself.
# One wine server serves the whole test run: started once, persistent, and
# warmed up by a first run with its output detached, because the helpers that
# first run starts stay alive and would hold the caller's pipes open.
export WINEDEBUG=-all
loader=/usr/lib/wine/wine64
[ -x "$loader" ] || loader=wine
# Debian's wine has no preloader to keep free the addresses that Windows
# reserves, so with the address space laid out at random a process now and
# then fails to start ("failed to map the shared user data"). Laid out the
# same every time, where the system allows it, it starts every time.
fixed_layout="setarch $(uname -m) -R"
$fixed_layout true 2> /dev/null || fixed_layout=""
# The lock is not handed down: the server and the helpers live on, and
# would hold it for good.
{
    flock 9
    if wineserver -p < /dev/null > /dev/null 2>&1 9>&-; then
        $fixed_layout "$loader" cmd /c exit < /dev/null > /dev/null 2>&1 9>&-
    fi
} 9> "${TMPDIR:-/tmp}/libro-wine-$(id -u).lock"
exec $fixed_layout "$loader" "$@"
