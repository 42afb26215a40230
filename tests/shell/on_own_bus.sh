#!/usr/bin/env bash
# Runs a test program on a session bus of its own (dbus-run-session, Debian package dbus-daemon),
# so that a stand-in portal can own the portal's name without touching the desktop's bus.
#   on_own_bus.sh PROGRAM [ARGS...]    (exit 77, skipped, without dbus-run-session)
set -euo pipefail
command -v dbus-run-session >/dev/null || { echo "dbus-run-session is not installed"; exit 77; }
export PENNARO_OWN_BUS=1
exec dbus-run-session -- "$@"
