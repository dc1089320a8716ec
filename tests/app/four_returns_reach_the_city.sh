#!/bin/bash
# A new player in a real window under Xvfb taps Return four times, as fast as xdotool can, from the
# menu: the game must end up in the city (the HUD in front) with no dialog or leave screen left open.
#   four_returns_reach_the_city.sh SIRENVALE WORKDIR
set -u
bin=$1; work=$2
rm -rf "$work"; mkdir -p "$work"
for n in $(seq 0 40); do
  disp=$((140 + (RANDOM + n) % 60))
  [ -e "/tmp/.X11-unix/X$disp" ] || [ -e "/tmp/.X$disp-lock" ] || break
done
Xvfb ":$disp" -screen 0 1280x720x24 >/dev/null 2>&1 & xpid=$!
trap 'kill $gpid 2>/dev/null; kill $xpid 2>/dev/null' EXIT
export DISPLAY=":$disp"
for i in $(seq 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done
"$bin" --data-dir "$work/data" > "$work/game.log" 2>&1 & gpid=$!
# The menu is up once the game says so.
for i in $(seq 100); do grep -q "screens: Menu in front" "$work/game.log" && break; sleep 0.1; done
sleep 0.5
xdotool key Return; xdotool key Return; xdotool key Return; xdotool key Return
for i in $(seq 100); do grep -q "screens: Ingame in front" "$work/game.log" && break; sleep 0.1; done
sleep 1
kill -0 $gpid 2>/dev/null || { echo "the game ended early"; cat "$work/game.log"; exit 1; }
grep "screens:" "$work/game.log"
last=$(grep "screens: .* in front" "$work/game.log" | tail -1)
[ "$last" = "[info] screens: Ingame in front" ] || { echo "not in the city: $last"; exit 1; }
grep -q 'screens: dialog "Keyboard Controller Detected" open' "$work/game.log" || { echo "no keyboard help"; exit 1; }
dialog=$(grep "screens: dialog" "$work/game.log" | tail -1)
[ "$dialog" = "[info] screens: dialog closed" ] || { echo "a dialog is still open: $dialog"; exit 1; }
echo "four taps of Return reached the city"
