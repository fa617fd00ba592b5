#!/usr/bin/env bash
# Times CI as a new machine runs it: a fresh clone of this tree's HEAD in a folder of its own, an empty
# compiler cache of its own (a cold run; the shared cache is left alone), `bash .ci/run` pinned to the given
# cores, as nproc then counts them. Prints each phase's wall-clock and processor seconds.
#
#   bash tools/ci-timing.sh [cores]      # cores for taskset, default 0,1 (a two-core machine)
#
# QV_CI_WARM=1 keeps the shared compiler cache instead (a warm run). The clone, its log and the phases'
# file stay in the folder it names at the end.
set -euo pipefail
cores=${1:-0,1}
tree=$(cd "$(dirname "$0")/.." && pwd)
bash "$tree/tools/setup.sh" >/dev/null
work=$(mktemp -d /tmp/qvendo-ci-XXXXXX)
# Open to others as a checkout usually is: a window test starts a copy as another user.
chmod 755 "$work"
git clone -q "$tree" "$work/clone"
if [ "${QV_CI_WARM:-0}" != 1 ]; then
  export CCACHE_DIR="$work/ccache"
fi
export QV_PHASE_TIMES="$work/phases.txt"
status=0
start=$(date +%s)
(cd "$work/clone" && CI=true taskset -c "$cores" bash .ci/run >"$work/ci.log" 2>&1) || status=$?
end=$(date +%s)
awk -v wall=$((end - start)) '
  /^Command / { next }
  { printf "%-18s %8.0f s wall %8.0f s cpu\n", $1, $2, $3 + $4; w += $2; c += $3 + $4 }
  END { printf "%-18s %8.0f s wall %8.0f s cpu (the run: %d s wall)\n", "all phases", w, c, wall }' "$QV_PHASE_TIMES"
tail -n 3 "$work/ci.log"
echo "ci-timing: exit $status; clone, log and phases in $work"
exit "$status"
