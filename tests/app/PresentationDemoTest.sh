#!/bin/sh
# The presentation demo headless: exit 0, its done line, no error or exception line, and every
# pool's count of copies out the same at the end as at the start (a pool missing on one side
# counts none out).
# usage: PresentationDemoTest.sh TILEGAME
set -eu
runner=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

if "$runner" --headless --demo presentation --data "$dir/data" >"$dir/out.txt" 2>"$dir/log.txt"; then rc=0; else rc=$?; fi
[ "$rc" -eq 0 ] || { tail -40 "$dir/log.txt" >&2; fail "exit $rc from --demo presentation"; }
grep -q 'PresentationDemo: done' "$dir/log.txt" || { tail -40 "$dir/log.txt" >&2; fail "no done line"; }
if grep -E '^E/\[ClientLog\]|FAULT_\[ClientLog\]|^\[error\]|^\[exception\]' "$dir/log.txt" >&2; then fail "the demo logged an error"; fi
# Every step of the timeline has its line, in time order.
steps=$(grep -c 'PresentationDemo: [0-9]*\.[0-9][0-9] s ' "$dir/log.txt" || true)
[ "$steps" -ge 8 ] || fail "only $steps step lines"
grep -o 'PresentationDemo: [0-9]*\.[0-9][0-9] s ' "$dir/log.txt" | sed 's/.*: //; s/ s //' | sort -c -n ||
    fail "steps out of time order"
sed -n 's/.*PresentationDemo: pool at start \(.*\) out \([0-9-]*\)$/\1 \2/p' "$dir/log.txt" | sort >"$dir/start.txt"
sed -n 's/.*PresentationDemo: pool at end \(.*\) out \([0-9-]*\)$/\1 \2/p' "$dir/log.txt" | sort >"$dir/end.txt"
[ -s "$dir/start.txt" ] || fail "no pool counts at the start"
[ -s "$dir/end.txt" ] || fail "no pool counts at the end"
awk 'FNR == NR { start[$1] = $2; next } { end[$1] = $2 }
     END {
         bad = 0
         for (p in start) if (start[p] != (p in end ? end[p] : 0)) { print "pool " p ": " start[p] " out at the start, " end[p] " at the end"; bad = 1 }
         for (p in end) if (!(p in start) && end[p] != 0) { print "pool " p ": none at the start, " end[p] " out at the end"; bad = 1 }
         exit bad
     }' "$dir/start.txt" "$dir/end.txt" >&2 || fail "pool counts differ"
# The demo reached its pools: the tank and every effect of the table.
for path in Prefabs/Actors/DemoTank Prefabs/Effects/Buff_Fire Prefabs/Effects/Buff_Smoke Prefabs/Effects/Other_BaoDou \
    Prefabs/Effects/BattleStartSeparator Prefabs/UIEffects/Other_AddEnergy Prefabs/UIEffects/Other_FullEnergy; do
    grep -q "PresentationDemo: pool at end [A-Za-z]*:$path out " "$dir/log.txt" || fail "no pool of $path at the end"
done
# The camera steps: the close-up and the big entrance end by themselves, the auto camera goes to its
# mount and back and gives its rig back, the fade ends at 0; the tank's clip is held at its end.
for line in 'tank clip DemoTank_Stand at its end after [0-9.]* s, held on its last frame, playing False' \
    'attacker close-up over, camera at ' 'big entrance over, camera at (0.00, 5.00, -8.00)' \
    'auto camera at its mount after [0-9.]* s, 0.00 from it' 'auto camera going back after ' \
    'auto camera rigs left 0, camera back at (0.00, 5.00, -8.00)' 'camera fade value 0, ended'; do
    grep -q "PresentationDemo: $line" "$dir/log.txt" || fail "no line \"$line\""
done
# The video played its 36 frames to the end and its panel went; the screen-side components acted.
for line in 'video: Videos/PresentationDemo.frames.json, 36 frames of 240x135 at 12 a second, sound True, panel shown True' 'video: ended after frame 35, panel shown False' \
    'stars: star 1 clicked' 'light beam: 85 vertices, 128 triangles' 'trail: [1-9][0-9]* points while moving, 0 once put away' \
    'background: the first piece moved to x 1486, now piece last' 'stage map: background Game_BG, 1 stage, arrow sprites 52 55'; do
    grep -q "PresentationDemo: $line" "$dir/log.txt" || fail "no line \"$line\""
done
# The panel's tanks stood where they belong; the UI 3D tank faded to Half with its rim and back to
# its own material alone.
for line in 'UI 3D tank on the stand of floor [0-9]*, layer 8, shown True' 'UI 2D tank on TankStand, layer [0-9]*, shown True' \
    'model alpha fade at Half after [0-9.]* s on 5 renderers: model alpha 0.30, rim alpha 0.30, 2 materials' \
    'model alpha fade at None after [0-9.]* s on 5 renderers: model alpha 1.00, rim alpha 0.00, 1 materials'; do
    grep -q "PresentationDemo: $line" "$dir/log.txt" || fail "no line \"$line\""
done
echo ok
