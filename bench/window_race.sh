#!/bin/sh
# A race started from the menus in a window (Xvfb 1280x720, two rasteriser threads), driven by the keyboard
# script bench/menus_to_race.txt and then the autopilot; prints the report's peak memory and slowest frames.
#   bench/window_race.sh BINARY SECONDS DATA_DIR [CACHE_FROM]
# DATA_DIR is made afresh (a first launch: the launch ad, then the new-cars popup); CACHE_FROM, when given,
# is a data folder of an earlier run whose cache folder (glyph atlases, draw combinations) is copied in.
set -e
bin=$1; seconds=$2; dir=$3; from=$4
here=$(dirname "$0")
rm -rf "$dir"; mkdir -p "$dir"
[ -n "$from" ] && [ -d "$from/cache" ] && cp -r "$from/cache" "$dir/cache"
LP_NUM_THREADS=2 xvfb-run -a -s "-screen 0 1280x720x24" "$bin" --autopilot --seconds "$seconds" --seed 1 \
    --input-script "$here/menus_to_race.txt" --report "$dir/report.json" --data-dir "$dir" >"$dir/log.txt" 2>&1
python3 - "$dir/report.json" <<'PY'
import json, sys
r = json.load(open(sys.argv[1]))
print("scenes", " > ".join(r["scenes_loaded"]))
print("peak_rss_mb %.1f" % r["peak_rss_mb"])
print("first_frame_ms %.1f" % r["frame_wall_ms"]["first"])
print("slowest_frames", ", ".join("%.0f ms at %.1f s" % (f["ms"], f["at_s"]) for f in r["slowest_frames"]))
print("race", (r.get("race") or {}).get("state"), "%.0f m" % (r.get("race") or {}).get("distance", 0))
PY
