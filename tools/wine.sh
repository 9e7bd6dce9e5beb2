#!/bin/sh
# The one way this project starts a Windows program under wine: the test
# runner, the console tests and the package checks all come through here.
#   tools/wine.sh PROGRAM [ARGUMENT...]
# Debian builds wine's loader with no preloader to keep free the addresses
# that Windows reserves, so with the address space laid out at random a
# process now and then fails to start ("failed to map the shared user
# data"). Laid out the same every time, where the system allows it, it
# starts every time.
export WINEDEBUG="${WINEDEBUG:--all}"
# A shortcut made in the Start menu stays in the prefix: wine's menu builder
# would copy it into this machine's own menus, where nothing takes it away.
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:+$WINEDLLOVERRIDES;}winemenubuilder.exe=d"
loader=/usr/lib/wine/wine64
[ -x "$loader" ] || loader=$(command -v wine64 || command -v wine)
export WINELOADER="$loader"
fixed_layout="setarch $(uname -m) -R"
$fixed_layout true 2> /dev/null || fixed_layout=""
exec $fixed_layout "$loader" "$@"
