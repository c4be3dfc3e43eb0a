#!/usr/bin/env bash
# Peak memory and CPU time of the built avgplayer, run headless as a player
# would on the packed sample, measured by /usr/bin/time -v:
#   title        start to the title and quit there (bench/inputs/title_and_quit.txt)
#   playthrough  a new game played to an ending under the forced skip, back
#                at the title and quit (bench/inputs/playthrough_force_skip.txt)
# Each run gets a fresh data folder. Prints one line of figures per run and
# exits 1 when a run fails: a non-zero exit, an input step that did not
# come in time, or (playthrough) no ending and no return to the title.
#
#   bench/player_memory.sh [BUILD_DIR]     (default: build-bench)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-bench}
player="$build/app/avgplayer"
packed="$build/app/data"
if [ ! -x "$player" ] || [ ! -d "$packed" ]; then
  echo "player_memory: no $player or $packed; build the targets avgplayer and packed_data first" >&2
  exit 1
fi
if [ ! -x /usr/bin/time ]; then
  echo "player_memory: /usr/bin/time is missing (Debian package 'time')" >&2
  exit 1
fi
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
work=$(mktemp -d "${TMPDIR:-/tmp}/avg-player-memory-XXXXXX")
trap 'rm -rf "$work"' EXIT
status=0

# run NAME INPUT FRAMES: runs the player; prints its figures.
run() {
  local name=$1 input=$2 frames=$3
  local log="$work/$name.log" times="$work/$name.time"
  local rc=0
  /usr/bin/time -v -o "$times" "$player" --headless --verbose --packed-dir "$packed" \
    --data-dir "$work/$name-data" --frames "$frames" --input "$input" >"$log" 2>&1 || rc=$?
  local why=""
  if [ "$rc" -ne 0 ]; then
    why="exited with $rc"
  elif ! grep -q "Input script $input: done at frame" "$log"; then
    why="the input script did not finish"
  elif [ "$name" = playthrough ]; then
    if ! grep -q "Helper.ShowText: \[\] Ending:" "$log"; then
      why="no ending was shown"
    elif [ "$(grep -c "Process 8 entered" "$log")" -lt 2 ]; then
      why="the title did not come back"
    fi
  fi
  if [ -n "$why" ]; then
    echo "player_memory: $name FAILED: $why; the end of its output:" >&2
    tail -n 20 "$log" >&2
    status=1
    return
  fi
  local rss user sys wall frames_run
  rss=$(awk -F': ' '/Maximum resident set size/ {print $2}' "$times")
  user=$(awk -F': ' '/User time/ {print $2}' "$times")
  sys=$(awk -F': ' '/System time/ {print $2}' "$times")
  wall=$(awk -F': ' '/Elapsed \(wall clock\)/ {print $2}' "$times")
  frames_run=$(sed -n 's/.*avgplayer: stopped after \([0-9]*\) frames.*/\1/p' "$log" | tail -n 1)
  awk -v n="$name" -v r="$rss" -v u="$user" -v s="$sys" -v w="$wall" -v f="$frames_run" 'BEGIN {
    printf "player_memory: %-11s peak RSS %7.1f MiB   CPU %5.2f s (user %.2f + system %.2f)   wall %s   %s frames\n",
           n, r / 1024, u + s, u, s, w, f }'
}

run title "bench/inputs/title_and_quit.txt" 3000
run playthrough "bench/inputs/playthrough_force_skip.txt" 30000
exit $status
