#!/usr/bin/env bash
# Plays the game: in a window where there is a screen; elsewhere it says so, runs the same scene
# offscreen for a few seconds and keeps a picture of the last frame.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${BUILD_DIR:-build}"
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$BUILD_DIR/crewfall" "$@"
fi
shot="$BUILD_DIR/play-last-frame.png"
echo "play: no screen here; running the game headless for 5 seconds"
"$BUILD_DIR/crewfall" --screenshot "$shot" --size 540x960 --seconds 5 "$@"
echo "play: the last frame is in $shot"
