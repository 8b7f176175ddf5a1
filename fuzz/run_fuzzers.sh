#!/bin/sh
# Runs every harness of a fuzzing build for a bounded time:
#
#   fuzz/run_fuzzers.sh <fuzzing build dir> [seconds per harness, default 60]
#
# With WUX_FUZZ_SEED set, the harnesses take that random seed, so that the
# same build tries the same inputs in the same order: the form CI uses.
# With WUX_FUZZ_RUNS set, each harness instead makes that many runs from
# seed 1, whatever the machine's speed, so a failure repeats exactly.
# Searches for new faults run by time, by hand.
#
# Each harness starts from its seeds (fuzz/corpus/<name>/ of the source tree
# and the seeds the build wrote into <build>/fuzz/corpus/<name>/, each where
# it exists) and keeps what it finds in a corpus of its own under a
# temporary directory, so the tree stays as it is. A crash, a leak, a
# sanitizer report or a timeout (an input that runs 10 s) stops the run with
# a failure; the input that caused it is left in the current directory as
# crash-*, leak-* or timeout-*.
set -eu
build="$1"
seconds="${2:-60}"
source_dir="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

for name in in_file text_parsers osm_xml gis_store cad_store network_store; do
  # The seed directories, as the arguments after the harness's own corpus.
  set --
  for seeds in "$source_dir/corpus/$name" "$build/fuzz/corpus/$name"; do
    [ ! -d "$seeds" ] || set -- "$@" "$seeds"
  done
  mkdir -p "$work/$name"
  if [ -n "${WUX_FUZZ_RUNS:-}" ]; then
    limit="-seed=1 -runs=$WUX_FUZZ_RUNS"
    echo "fuzz_$name: $WUX_FUZZ_RUNS runs from $*"
  else
    limit="-max_total_time=$seconds"
    [ -z "${WUX_FUZZ_SEED:-}" ] || limit="$limit -seed=$WUX_FUZZ_SEED"
    echo "fuzz_$name: $seconds s from $*"
  fi
  # Standard output closed: the stores report to the user interface there.
  # shellcheck disable=SC2086
  "$build/fuzz/fuzz_$name" $limit -timeout=10 -close_fd_mask=1 \
    -print_final_stats=1 "$work/$name" "$@"
done
