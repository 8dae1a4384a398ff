#!/usr/bin/env bash
# Plays the game: in a window where there is a screen, else headless for a few seconds.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${BUILD_DIR:-build}"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "play: no screen found; running the game headless for 5 seconds"
  exec "$BUILD_DIR/crewfall" --headless --seconds 5 --snapshot "$BUILD_DIR/last-run-snapshot.json" "$@"
fi
exec "$BUILD_DIR/crewfall" "$@"
