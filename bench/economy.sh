#!/usr/bin/env bash
# The economy table: headless autopilot races at both driver skills, with each car at garage level 0
# and 3, over several seeds. Prints checkpoints reached, coins per race, how many races a car's price
# takes, and race-mode win rates, as Markdown (docs/economy.md quotes it).
#   bench/economy.sh [BINARY] [SEEDS] [CARS] [JOBS]
set -euo pipefail
bin=${1:-build/release/tarnway}
seeds=${2:-8}
cars=${3:-"0 1 2 3"}
jobs=${4:-4}
out=$(mktemp -d /tmp/economy-XXXXXX)
for skill in careful hard; do
    for car in $cars; do
        for level in 0 3; do
            for mode in oneway twoway race; do
                for seed in $(seq 1 "$seeds"); do
                    echo "$skill $car $level $mode $seed"
                done
            done
        done
    done
done | xargs -P "$jobs" -L 1 bash -c '
    name="$0-$1-$2-$3-$4"
    "'"$bin"'" --headless --scene SceneInGame --autopilot --autopilot-skill "$0" --car "$1" --garage-level "$2" \
        --mode "$3" --seed "$4" --seconds 1200 --data-dir "'"$out"'/$name" --report "'"$out"'/$name.json" \
        --log-level warning >"'"$out"'/$name.log" 2>&1 || echo "run $name failed" >&2'
python3 - "$out" data/store.json <<'PY'
import glob, json, os, statistics, sys
out, store = sys.argv[1], json.load(open(sys.argv[2]))
prices = {c["car"]: c["price"] for c in store["cars"]}
rows = {}
for path in glob.glob(f"{out}/*.json"):
    skill, car, level, mode, seed = os.path.basename(path)[:-5].split("-")
    race = json.load(open(path)).get("race") or {}
    rows.setdefault((skill, int(car), int(level), mode), []).append(race)
print("| skill | car | level | mode | races | checkpoints (mean, min-max) | coins per race | races for next car | crashes | wins |")
print("|---|---|---|---|---|---|---|---|---|---|")
for (skill, car, level, mode), races in sorted(rows.items()):
    cps = [r.get("checkpoints", 0) for r in races]
    coins = [r.get("coins_earned", 0) for r in races]
    mean = statistics.mean(coins)
    nxt = prices.get(car + 1)
    per = f"{nxt / mean:.1f}" if nxt and mean > 0 and level == 0 and mode != "race" else ""
    wins = f"{sum(1 for r in races if r.get('player_won'))}/{len(races)}" if mode == "race" else ""
    crashes = statistics.mean(r.get("crashes", 0) for r in races)
    print(f"| {skill} | {car} | {level} | {mode} | {len(races)} | {statistics.mean(cps):.1f} ({min(cps)}-{max(cps)}) "
          f"| {mean:,.0f} | {per} | {crashes:.1f} | {wins} |")
PY
echo "reports: $out" >&2
