#!/bin/sh
# Triangles, draw calls and frames per second of the rendered race by theme, day and night, at
# 1280x720 on Mesa's llvmpipe limited to two threads, under Xvfb through SDL's X11 driver.
# Usage: bench/render_themes.sh [BUILD_DIR] [OUT_FILE]   (a Release build with TARNWAY_BENCH=ON)
# TARNWAY_BENCH_FRAMES (default 300) frames per repetition, three repetitions, medians reported.
set -eu
build=${1:-build-driver-rel}
out=${2:-/tmp/render_themes.txt}
uptime | tee "$out"
LP_NUM_THREADS=${LP_NUM_THREADS:-2} SDL_VIDEODRIVER=x11 MESA_SHADER_CACHE_DISABLE=true \
  xvfb-run -a -s "-screen 0 1280x720x24" "$build/bench/render_themes_bench" \
  --benchmark_counters_tabular=true 2>&1 | grep -v '^\[' | tee -a "$out"
uptime | tee -a "$out"
