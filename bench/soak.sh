#!/usr/bin/env bash
# Endurance run: a long headless autopilot race with revives paid from a coin grant, against a
# 5-minute run of the same set-up. Prints the figures the notes quote: error lines, revives,
# crashes and the peak memory of both runs.
#   bench/soak.sh [BINARY] [SECONDS] [MODE] [SEED]
set -euo pipefail
bin=${1:-build/release/tarnway}
long=${2:-1800}
mode=${3:-twoway}
seed=${4:-3}
out=$(mktemp -d)
run() { # seconds name
    "$bin" --headless --data-dir "$out/$2" --scene SceneInGame --mode "$mode" --autopilot --seed "$seed" \
        --give-coins 5000000 --seconds "$1" --report "$out/$2.json" >"$out/$2.log" 2>&1
}
run 300 short
run "$long" long
python3 - "$out" <<'PY'
import json, sys
out = sys.argv[1]
for name in ("short", "long"):
    r = json.load(open(f"{out}/{name}.json"))
    race = r["race"] or {}
    states = race.get("states_entered", [])
    print(f"{name}: {r['sim_seconds']:.0f} s simulated, {r['frames']} frames, wall {r['wall_seconds']:.1f} s, "
          f"frame median {r['frame_cpu_ms']['median']:.3f} ms p99 {r['frame_cpu_ms']['p99']:.3f} ms, "
          f"peak {r['peak_rss_mb']:.1f} MiB, error lines {r['log_errors']}, revives {states.count('revive')}, "
          f"crashes {race.get('crashes')}, distance {race.get('distance', 0) / 1000:.1f} km, "
          f"traffic spawned {race.get('traffic_spawned')}, state {race.get('state')}")
a = json.load(open(f"{out}/short.json"))["peak_rss_mb"]
b = json.load(open(f"{out}/long.json"))["peak_rss_mb"]
print(f"peak memory, long minus short: {b - a:+.2f} MiB")
PY
echo "logs and reports: $out"
