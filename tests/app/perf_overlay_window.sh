#!/bin/sh
# Run under xvfb-run: starts the game in a window, saves a screenshot (F12), shows the
# performance overlay (F3) and saves another, as a player's keys do, then closes the game.
# Usage: perf_overlay_window.sh ZADIZU DATA_DIR
zadizu=$1 data=$2
"$zadizu" play --scene 'Engine Test' --data-dir "$data" --network online 2>"$data/stderr.txt" &
pid=$!
win=$(timeout 60 xdotool search --sync --name '^Zadizu$' | head -1)
[ -n "$win" ] || { kill "$pid"; echo "no window"; exit 1; }
shots() { ls "$data"/screenshot-*.png 2>/dev/null | wc -l; }
shoot() { # waits for the picture, then a second: its name has the second in it
    want=$(($(shots) + 1))
    xdotool key --window "$win" F12
    i=0
    while [ "$(shots)" -lt "$want" ] && [ $i -lt 300 ]; do sleep 0.1; i=$((i + 1)); done
    sleep 1.1
}
sleep 1
shoot
xdotool key --window "$win" F3
sleep 2
shoot
kill "$pid"
wait "$pid"
[ "$(shots)" -eq 2 ] || { echo "screenshots: $(shots)"; cat "$data/stderr.txt"; exit 1; }
