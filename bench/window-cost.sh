#!/usr/bin/env bash
# What a window costs on a machine without a GPU: the game in a 540x960
# window on a virtual X display (Xvfb, software OpenGL only), once with the
# window's default drawing and once forced through SDL's GPU geometry
# (llvmpipe here). Prints, per way, processor time per 1/60 s frame over a
# few seconds of autoplay, while idle on the home screen, and the resident
# memory.
#   bench/window-cost.sh [BUILD]     BUILD: a Release build folder (default build-bench)
set -uo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-build-bench}
APP=$BUILD/app/zorvic
[ -x "$APP" ] || { echo "window-cost: no $APP; build Release first (scripts/bench builds it)" >&2; exit 1; }
command -v Xvfb >/dev/null || { echo "window-cost: Xvfb is not installed (scripts/setup installs it)" >&2; exit 1; }

DISPLAY_NUM=${ZORVIC_XVFB_DISPLAY:-:97}
WORK=$(mktemp -d /tmp/zorvic-window-cost.XXXXXX)
Xvfb "$DISPLAY_NUM" -screen 0 1280x1024x24 >"$WORK/xvfb.log" 2>&1 &
XVFB=$!
trap 'kill $XVFB 2>/dev/null; rm -rf "$WORK"' EXIT
sleep 1

ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

# measure LABEL ARGS...: starts the game, lets it settle, samples 5 s.
measure() {
  local label=$1; shift
  rm -rf "$WORK/data"
  DISPLAY=$DISPLAY_NUM SDL_AUDIODRIVER=dummy "$APP" --data-dir "$WORK/data" --seed 7 "$@" >"$WORK/game.log" 2>&1 &
  local pid=$!
  sleep 4
  local t0 s0 t1 s1
  t0=$(ticks $pid); s0=$(date +%s.%N)
  sleep 5
  t1=$(ticks $pid); s1=$(date +%s.%N)
  local rss
  rss=$(awk '/VmHWM/{print $2}' "/proc/$pid/status")
  kill $pid; wait $pid 2>/dev/null
  python3 -c "
hz = float($(getconf CLK_TCK))
cpu = ($t1 - $t0) / hz; wall = $s1 - $s0
print('%-28s %5.1f %% of a core  %6.2f ms per frame  %4d MB peak resident' % ('$label', 100 * cpu / wall, 1000 * cpu / (wall * 60), $rss / 1024))"
}

measure "default, autoplay" --autoplay
measure "default, idle home"
measure "--draw gpu, autoplay" --autoplay --draw gpu
measure "--draw gpu, idle home" --draw gpu
