#!/usr/bin/env bash
# Whole cakes played by the program itself with frames saved or drawn, the
# three ways a run draws between its frames: a picture per scene, one every
# half second, and every frame at 60 Hz. Run in the sanitizer build, where a
# renderer that keeps a picture past its scene, or reads pixels nobody wrote,
# stops the program with an error.
#   play_with_saved_frames.sh CAKEBAKE
set -euo pipefail
game="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

play() {
  local name="$1"
  shift
  mkdir -p "$work/$name/shots"
  if ! "$game" --headless --autoplay --seed 7 --data-dir "$work/$name/data" "$@" >"$work/$name/log" 2>&1; then
    echo "$name: the program failed ($*)" >&2
    tail -n 60 "$work/$name/log" >&2
    exit 1
  fi
  echo "$name: ok ($*)"
}

# Six cakes go through every line and every decoration scene.
play scene-shots --cakes 6 --screenshot "$work/scene-shots/shots"
play timed-shots --cakes 3 --screenshot "$work/timed-shots/shots" --every 0.5
play every-frame --cakes 1 --draw-every 0.0166667

for name in scene-shots timed-shots; do
  if ! ls "$work/$name/shots"/*.png >/dev/null 2>&1; then
    echo "$name: no frame was saved" >&2
    exit 1
  fi
done
