#!/bin/sh
# Runs one test program (the arguments) as an unprivileged user when CTest runs as root: file
# rights do not bind root, so a test of a refused write would check nothing. The program is
# copied into a scratch home of that user's own (HOME, TMPDIR, XDG_RUNTIME_DIR and the working
# folder), so that a build in a folder the user cannot enter runs as well; the scratch home goes
# when the test ends. Listing the cases (--gtest_list_tests, at build time) runs as the builder.
# VELDRA_UNPRIVILEGED_UID names another user to run as (a second user of a shared folder); the
# group is nobody's either way.
set -eu
case " $* " in *" --gtest_list_tests "*) exec "$@" ;; esac
if [ "$(id -u)" != 0 ]; then exec "$@"; fi
uid=${VELDRA_UNPRIVILEGED_UID:-$(id -u nobody 2>/dev/null || echo 65534)}
gid=$(id -g nobody 2>/dev/null || echo 65534)
scratch=$(mktemp -d "${TMPDIR:-/tmp}/veldra-unprivileged-XXXXXX")
trap 'rm -rf "$scratch"' EXIT
program="$scratch/$(basename "$1")"
cp "$1" "$program"
shift
chown -R "$uid:$gid" "$scratch"
cd "$scratch"
status=0
env -u XDG_CONFIG_HOME -u XDG_DATA_HOME -u XDG_CACHE_HOME -u XDG_STATE_HOME \
  HOME="$scratch" TMPDIR="$scratch" XDG_RUNTIME_DIR="$scratch" \
  setpriv --reuid="$uid" --regid="$gid" --clear-groups -- "$program" "$@" || status=$?
exit "$status"
