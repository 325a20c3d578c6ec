#!/usr/bin/env bash
# The end-of-race frame: races in race mode (autopilot, headless) that end and save their results, one
# fresh data folder each, and for each run the slowest frames of the report (`slowest_frames`); the
# race ends and saves in one of them. Then the slowest frame of each run, sorted.
#   bench/end_of_race.sh [BINARY] [RUNS] [OUT]
set -euo pipefail
bin=${1:-build/release/tarnway}
runs=${2:-15}
out=${3:-$(mktemp -d /tmp/tarnway-end-of-race-XXXXXX)}
mkdir -p "$out"
export ALSOFT_DRIVERS=null
for ((i = 1; i <= runs; i++)); do
    rm -rf "$out/$i"
    "$bin" --headless --scene SceneInGame --mode race --autopilot --seconds 150 --seed "$i" \
        --report "$out/$i.json" --data-dir "$out/$i" >"$out/$i.log" 2>&1
done
python3 - "$out" "$runs" <<'PY'
import json, sys
out, runs = sys.argv[1], int(sys.argv[2])
worst = []
for i in range(1, runs + 1):
    r = json.load(open(f"{out}/{i}.json"))
    s = r["slowest_frames"]
    print(f"run {i:2d}: state {r['race']['state']}, slowest frames " +
          ", ".join(f"{f['ms']:.2f} ms (frame {f['frame']}, {f['at_s']:.1f} s)" for f in s[:3]))
    worst.append(s[0]["ms"] if s else 0.0)
worst.sort()
print("slowest frame of each run, sorted (ms): " + " ".join(f"{w:.1f}" for w in worst))
PY
