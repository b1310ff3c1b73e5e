#!/usr/bin/env bash
# Installs the build into a temporary prefix, moves the install elsewhere, and plays a walked
# night of the supermarket headless from there, away from the source tree: the installed game
# must find its own assets and give the same trace as the build tree's game.
# Usage: install_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1 source=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
unset ZADIZU_ASSETS

cmake --install "$build" --prefix "$work/prefix" >/dev/null
for f in bin/zadizu share/zadizu/assets/scene-list.json share/zadizu/assets/fonts/DejaVuSans.ttf \
         share/applications/zadizu.desktop \
         share/icons/hicolor/256x256/apps/zadizu.png share/icons/hicolor/48x48/apps/zadizu.png; do
    [ -e "$work/prefix/$f" ] || { echo "not installed: $f"; exit 1; }
done
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$work/prefix/share/applications/zadizu.desktop"
fi

# A moved install still finds the assets beside it.
mv "$work/prefix" "$work/moved"
version=$(cd / && "$work/moved/bin/zadizu" --version)
echo "$version"
grep -q "^zadizu [0-9][0-9.]* (commit [0-9a-f]" <<<"$version" || { echo "no version and commit"; exit 1; }
grep -qx "assets: $work/moved/share/zadizu/assets" <<<"$version" || { echo "not its own assets"; exit 1; }

night=(headless --scene GamePlayTZ --seconds 18 --script "$source/tests/scenarios/gameplaytz_walk_caught_walking.json")
# Both start from the same fresh data directory (its path is in the trace).
(cd / && "$work/moved/bin/zadizu" "${night[@]}" --data-dir "$work/data" --trace "$work/installed.jsonl")
rm -rf "$work/data"
"$build/app/zadizu" "${night[@]}" --data-dir "$work/data" --trace "$work/built.jsonl"
grep -q '"ev":"scene","name":"GamePlayTZ"' "$work/installed.jsonl" || { echo "the night did not start"; exit 1; }
cmp "$work/installed.jsonl" "$work/built.jsonl"

# Assets named by hand win, and a folder without them is said so, with where the game looked.
set +e
ZADIZU_ASSETS="$work/nowhere" "$work/moved/bin/zadizu" headless --data-dir "$work/data" 2>"$work/stderr"
code=$?
set -e
[ "$code" -eq 3 ] || { echo "exit $code with no assets, not 3"; exit 1; }
grep -q "cannot find the game's assets" "$work/stderr" && grep -q "^  $work/nowhere\$" "$work/stderr" ||
    { cat "$work/stderr"; exit 1; }
