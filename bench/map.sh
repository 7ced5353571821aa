#!/bin/sh
# Times a full strategic map frame at the closest and the widest zoom, in
# processor time. Builds nothing: run it after building, with the build tree
# as the first argument (default build-test), optionally the number of frames
# and one zoom to time alone.
set -e
build=${1:-build-test}
here=$(cd "$(dirname "$0")/.." && pwd)
case $build in /*) ;; *) build=$here/$build ;; esac
# One core, as the targets are set: a process left to wander between cores
# on a shared machine gives figures that swing by half. BENCH_CPU picks it.
pin=
if command -v taskset >/dev/null 2>&1; then pin="taskset -c ${BENCH_CPU:-1}"; fi
exec $pin env KSV_PLATFORM=headless "$build/ksv-bench-map" ${2:-200} ${3:-}
