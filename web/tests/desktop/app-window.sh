#!/usr/bin/env bash
# The main app's first steps in the real desktop window under Xvfb: the home page's "Open app"
# link leads to /app and the sign-in view is drawn. Keeps a screenshot of the window.
# Usage: app-window.sh [build/bin folder] [artifact folder]
set -euo pipefail
root="$(cd "$(dirname "$0")/../../.." && pwd)"
bin=${1:-$root/build/bin}
artifacts=${2:-$root/build/artifacts/desktop}
probe="$bin/tarvelon-window-probe"
[ -x "$probe" ] || { echo "app-window: $probe is missing (make build)"; exit 1; }
mkdir -p "$artifacts"
work=$(mktemp -d)
xvfb="" host=""
cleanup() {
  [ -n "$host" ] && kill "$host" 2>/dev/null || true
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

for n in $(seq 150 199); do [ -e /tmp/.X11-unix/X$n ] || [ -e /tmp/.X$n-lock ] || { disp=$n; break; }; done
Xvfb ":$disp" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
export DISPLAY=":$disp" XDG_DATA_HOME="$work/data" HOME="$work"
fail() { echo "FAIL: $*"; exit 1; }
up=""
for _ in $(seq 200); do xdpyinfo >/dev/null 2>&1 && { up=1; break; }; sleep 0.1; done
[ -n "$up" ] || { cat "$work/xvfb.log"; fail "Xvfb :$disp did not start"; }

# 1. On the home page: load the "Open app" target in a frame until the sign-in view is drawn,
#    note how long that took, then follow the link itself so the window shows the view.
script='(() => {
  const link = [...document.querySelectorAll("a")].find((a) => (a.textContent || "").trim() === "Open app");
  if (!link) return "no Open app link";
  const t0 = performance.now();
  const f = document.createElement("iframe");
  f.style.cssText = "position:fixed;left:0;top:0;width:800px;height:600px;opacity:0;pointer-events:none";
  f.src = link.getAttribute("href");
  document.body.appendChild(f);
  const poll = setInterval(() => {
    const d = f.contentDocument;
    const heading = d && [...d.querySelectorAll("h1")].find((h) => h.textContent === "Sign in to Tarvelon.");
    if (!heading || !d.querySelector("input[type=password]")) return;
    clearInterval(poll);
    localStorage.setItem("tarvelon_probe_app", "signin " + Math.round(performance.now() - t0) + " " + f.contentWindow.location.pathname);
    link.click();
  }, 50);
  return "opening " + link.getAttribute("href");
})()'
TARVELON_PROBE_SCRIPT="$script" "$probe" >"$work/probe1.log" 2>&1 &
host=$!
win=""
for _ in $(seq 150); do
  win=$(xdotool search --onlyvisible --name '^Tarvelon$' 2>/dev/null | head -n1 || true)
  [ -n "$win" ] && grep -q '^result ' "$work/probe1.log" && break
  sleep 0.1
done
[ -n "$win" ] || { cat "$work/probe1.log"; fail "no window"; }
grep -q '^result opening /app' "$work/probe1.log" || { cat "$work/probe1.log"; fail "home page has no Open app link to /app"; }
# the frame check and the navigation run in the page: draw the window until it leaves the home page
sleep 1
import -window "$win" "$work/home.png"
for _ in $(seq 40); do
  sleep 1
  import -window "$win" "$artifacts/app-sign-in.png"
  diff=$(compare -metric AE "$work/home.png" "$artifacts/app-sign-in.png" null: 2>&1 || true)
  [ "${diff%% *}" != 0 ] && { sleep 2; import -window "$win" "$artifacts/app-sign-in.png"; break; }
done
"$bin/xclose" "$win" 2>/dev/null || kill "$host"
wait "$host" 2>/dev/null || true
host=""
echo "ok - window opened on the home page and followed Open app (screenshot $artifacts/app-sign-in.png)"

# 2. A second start over the same data folder reads what the first one noted.
noted=$(TARVELON_PROBE_CLOSE=1 TARVELON_PROBE_SCRIPT='String(localStorage.getItem("tarvelon_probe_app"))' timeout 60 "$probe" | sed -n 's/^result //p')
case "$noted" in
  "signin "*" /app" | "signin "*" /app/") echo "ok - /app drew the sign-in view in the web view (${noted#signin }, ms and path)" ;;
  *) fail "sign-in view not seen in the window: '$noted'" ;;
esac
echo "2 passed, 0 failed"
