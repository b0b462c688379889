#!/usr/bin/env bash
# Windows benchmarks under Wine and Xvfb (after `bash scripts/windows.sh`):
#  - start-up of Dravian.exe until its main window is mapped, against an empty Qt
#    window program built the same way (empty_window.exe), as a ratio of medians;
#  - `dravian-cli.exe build` of the full test project.
# Both run from the portable archive unpacked into a fresh folder. Prints medians.
#
#   bench/windows/startup.sh [RUNS]      (default 7 runs each)
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
BUILD=${DRAVIAN_WIN_BUILD:-$ROOT/build-windows}
RUNS=${1:-7}
# Without a display, the whole benchmark runs again inside Xvfb.
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$@"
fi

zip=$(ls "$BUILD"/Dravian-*-win64.zip | head -n1)
[ -f "$zip" ] || { echo "no portable archive in $BUILD: run scripts/windows.sh" >&2; exit 1; }
work=$(mktemp -d)
trap 'wineserver -k >/dev/null 2>&1 || true; rm -rf "$work"' EXIT
unzip -q "$zip" -d "$work"
dir=$(ls -d "$work"/Dravian-*-win64)
cp "$BUILD/bin/empty_window.exe" "$dir/"
mkdir -p "$work/project"
cp "$ROOT"/tests/data/image/full/*.xml "$work/project/"

export WINEPREFIX=$BUILD/wineprefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="

median() { sort -n | awk '{v[NR]=$1} END {print (NR % 2) ? v[(NR+1)/2] : (v[NR/2] + v[NR/2+1]) / 2}'; }
now_ms() { echo $(( $(date +%s%N) / 1000000 )); }

# Milliseconds from the start of `exe` until a visible window named `title` is mapped.
time_to_window() { # exe, title
  local start pid end
  start=$(now_ms)
  (cd "$dir" && exec wine "./$1" >/dev/null 2>&1) &
  pid=$!
  # xdotool's own --sync looks only every half second: a tighter loop.
  until xdotool search --onlyvisible --name "$2" >/dev/null 2>&1; do sleep 0.01; done
  end=$(now_ms)
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  # Whatever Wine still runs of it ends before the next start.
  sleep 0.5
  echo $((end - start))
}

measure() {
  wineserver -p # one wine server for every run, started before the clock
  # Verdana and the dialog fonts drawn with DejaVu Sans as on Linux.
  bash "$ROOT/scripts/wine-fonts.sh"
  time_to_window empty_window.exe "Empty Qt window" >/dev/null # warms the disk cache
  local empty=() dravian=() cli=() i
  for ((i = 0; i < RUNS; i++)); do
    empty+=("$(time_to_window empty_window.exe "Empty Qt window")")
    dravian+=("$(time_to_window Dravian.exe "^Dravian - Configurator")")
  done
  for ((i = 0; i < RUNS; i++)); do
    local start
    start=$(now_ms)
    (cd "$work" && wine "$dir/dravian-cli.exe" build project >/dev/null)
    cli+=($(( $(now_ms) - start )))
  done
  local e d c
  e=$(printf '%s\n' "${empty[@]}" | median)
  d=$(printf '%s\n' "${dravian[@]}" | median)
  c=$(printf '%s\n' "${cli[@]}" | median)
  echo "runs: $RUNS"
  echo "empty Qt window to mapped window:   median $e ms  (${empty[*]})"
  echo "Dravian.exe to mapped main window:  median $d ms  (${dravian[*]})"
  awk -v d="$d" -v e="$e" 'BEGIN {printf "start-up ratio Dravian / empty: %.2f (target at most 1.3)\n", d / e}'
  echo "dravian-cli.exe build (full test project): median $c ms  (${cli[*]})"
}

measure
