#!/usr/bin/env bash
# Kill soak: runs the real race scene headless again and again on one data folder (autopilot, the car
# wrecked every few seconds so revives are paid and races end and book coins, purchases in between),
# kills it with SIGKILL at a random moment, and has the next run check what was left: every file
# under the data folder parses, and the save file holds the last save in place or the one being
# written, so coins and purchases never go back.
#   bench/kill_soak.sh [WORKER] [KILLS] [MAX_SECONDS_BEFORE_KILL]
set -euo pipefail
worker=${1:-build/release/bench/kill_soak_worker}
kills=${2:-500}
maxWait=${3:-6}
out=$(mktemp -d /tmp/tarnway-kill-soak-XXXXXX)
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0} ALSOFT_DRIVERS=null
start=$(date +%s)
for ((i = 1; i <= kills; i++)); do
    "$worker" "$out/data" "$out/journal" "$out/results" "$i" >>"$out/worker.log" 2>&1 &
    pid=$!
    # A moment anywhere from start-up (the save file being read) to well into the race.
    sleep "$(awk -v s="$i" -v m="$maxWait" 'BEGIN { srand(s); printf "%.3f", rand() * m }')"
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
done
# The last kill is checked by one more start.
"$worker" "$out/data" "$out/journal" "$out/results" 0 >>"$out/worker.log" 2>&1 &
pid=$!
sleep 1
kill -KILL "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
python3 - "$out" "$kills" "$(($(date +%s) - start))" <<'PY'
import sys
out, kills, wall = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
lines = [l.strip() for l in open(f"{out}/results") if l.strip()]
saves = sum(1 for l in open(f"{out}/journal") if l.startswith("saved "))
last = sum(1 for l in lines if l == "ok last-save")
mid = sum(1 for l in lines if l == "ok save-in-progress")
losses = [l for l in lines if l.startswith("LOSS")]
print(f"kills {kills}, checks {len(lines)}, saves completed {saves}, wall {wall} s")
print(f"  save file held the last save: {last}; the save being written when killed: {mid}; losses: {len(losses)}")
for l in losses[:10]: print("  " + l)
PY
echo "data, journal and results: $out"
