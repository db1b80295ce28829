#!/bin/sh
# Runs a test program as on a desktop with a screen reader listening: under
# Xvfb with no platform asked for (InitGui chooses X itself), with a session
# bus and its accessibility bus, Qt's bridge to it switched on. Status 77 (a
# skip) where a tool is missing.
set -u
for tool in xvfb-run dbus-run-session; do
  command -v "$tool" >/dev/null || exit 77
done
launcher=
for candidate in /usr/libexec/at-spi-bus-launcher /usr/lib/at-spi2-core/at-spi-bus-launcher; do
  [ -x "$candidate" ] && launcher=$candidate
done
[ -n "$launcher" ] || exit 77
unset QT_QPA_PLATFORM
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
exec xvfb-run -a dbus-run-session -- sh -c \
  '"$0" --launch-immediately & bus=$!; "$@"; status=$?; kill "$bus"; exit "$status"' "$launcher" "$@"
