#!/usr/bin/env bash
# Starts the real lexifold binary under xvfb-run on a fresh database and waits (bounded) for
# a window with the expected caption; then ends the program.
set -u
binary=$1
caption=$2
for tool in xvfb-run xwininfo; do
  command -v "$tool" >/dev/null || { echo "smoke_window: $tool is not installed (./setup.sh installs it)"; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The test runner may ask for the offscreen platform; this test wants the real display.
unset QT_QPA_PLATFORM
export binary caption work
timeout 60 xvfb-run -a bash -c '
  "$binary" --database "$work/fresh.db" >"$work/out.txt" 2>&1 &
  pid=$!
  found=1
  for _ in $(seq 1 150); do
    # The window is up and the start-up timer has connected to (and created) the database.
    if xwininfo -root -tree 2>/dev/null | grep -qF "\"$caption\"" && [ -s "$work/fresh.db" ]; then found=0; break; fi
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  exit $found
'
status=$?
if [ $status -ne 0 ]; then
  echo "smoke_window: no window \"$caption\" appeared (status $status); program output:"
  cat "$work/out.txt" 2>/dev/null
  exit 1
fi
echo "smoke_window: window \"$caption\" appeared"
