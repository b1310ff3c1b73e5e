#!/bin/sh
# Plays interaction_shelve_and_unlock.json on the interaction test scene and checks the trace:
# a tin is picked, shelved in the rack's first slot (saved, counted by the task chain), the
# key-locked door refuses, and after a key it opens and stops blocking.
# Usage: interaction_shelve_and_unlock.sh ZADIZU SOURCE_DIR DATA_DIR
set -eu
zadizu=$1
src=$2
data=$3
rm -rf "$data"
trace=$("$zadizu" headless --scene-file "$src/assets/scenes/Interaction Test.scene.json" \
    --script "$src/tests/scenarios/interaction_shelve_and_unlock.json" --trace - --data-dir "$data" --seconds 5)
expect() {
    if ! printf '%s\n' "$trace" | grep -F -q "$1"; then
        echo "missing from the trace: $1"
        exit 1
    fi
}
expect '"ref":"/Player#PlayerDetection.HeldItem","value":"/Player/Camera/Hold/Tin 1#Rigidbody"'
expect '"ev":"store","op":"set","key":"Rack_1_slot_0","value":"tin"'
expect '"ev":"store","op":"set","key":"WorldItemTaken_tin_1","value":1'
expect '"ref":"/Tasks#TaskManager.currentProgress","value":1'
expect '"path":"/Doors/KeyDoor","op":"one_shot","clip":"DoorLocked"'
expect '"ref":"/Doors/KeyDoor#DoorInteractable.isLocked","value":true'
expect '"ref":"/Doors/KeyDoor#DoorInteractable.isOpen","value":true'
expect '"ref":"/Doors/KeyDoor/Blocker#BoxCollider.enabled","value":false'
if printf '%s\n' "$trace" | grep -F -q '"ev":"script_error"'; then
    printf '%s\n' "$trace" | grep -F '"ev":"script_error"'
    exit 1
fi
echo "scenario passed"
