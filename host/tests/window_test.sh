#!/usr/bin/env bash
# The real desktop window under Xvfb: size and title, the home page, local storage kept
# across a restart, and exit code 0 when the window is closed.
set -euo pipefail
bin=${1:?build/bin folder}
out=${2:?web export folder}
work=$(mktemp -d)
cleanup() { [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null; pkill -f "$work" 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT

for n in $(seq 90 140); do [ -e /tmp/.X11-unix/X$n ] || [ -e /tmp/.X$n-lock ] || { disp=$n; break; }; done
Xvfb ":$disp" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
export DISPLAY=":$disp" XDG_DATA_HOME="$work/data" HOME="$work"
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

fail() { echo "FAIL: $*"; exit 1; }
expected_title=$(sed -n 's:.*<title>\([^<]*\)</title>.*:\1:p' "$out/index.html" | head -n1 | sed 's/&amp;/\&/g; s/&#x27;/'"'"'/g')

# 1. The shipped program: window geometry and title, then a normal close.
"$bin/tarvelon" >"$work/host.log" 2>&1 &
host=$!
win=""
for _ in $(seq 100); do
  win=$(xdotool search --onlyvisible --name '^Tarvelon$' 2>/dev/null | head -n1 || true)
  [ -n "$win" ] && break
  sleep 0.1
done
[ -n "$win" ] || fail "no visible window titled Tarvelon"
geometry=$(xwininfo -id "$win")
grep -q 'Width: 800' <<<"$geometry" || fail "window width: $geometry"
grep -q 'Height: 600' <<<"$geometry" || fail "window height: $geometry"
echo "ok - window 800x600 titled Tarvelon"
sleep 1
"$bin/xclose" "$win"
code=0
for _ in $(seq 100); do kill -0 "$host" 2>/dev/null || break; sleep 0.1; done
wait "$host" || code=$?
[ "$code" = 0 ] || { cat "$work/host.log"; fail "exit code after close: $code"; }
echo "ok - closing the window exits with 0"

# 2. The same host with observation hooks: home page shown, storage written.
token="kept-$RANDOM$RANDOM"
title=$(TARVELON_PROBE_CLOSE=1 TARVELON_PROBE_SCRIPT="localStorage.setItem('tarvelon_probe','$token'); document.title" \
  timeout 60 "$bin/tarvelon-window-probe" | sed -n 's/^result //p')
[ "$title" = "$expected_title" ] || fail "document.title '$title', expected '$expected_title'"
echo "ok - home page shown: $title"

# 3. A new process over the same data folder reads it back.
kept=$(TARVELON_PROBE_CLOSE=1 TARVELON_PROBE_SCRIPT="String(localStorage.getItem('tarvelon_probe'))" \
  timeout 60 "$bin/tarvelon-window-probe" | sed -n 's/^result //p')
[ "$kept" = "$token" ] || fail "local storage after restart: '$kept', expected '$token'"
echo "ok - local storage survives closing and reopening"
echo "3 passed, 0 failed"
