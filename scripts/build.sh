#!/usr/bin/env bash
# Configures and builds the project into build/ (Ninja, RelWithDebInfo).
#   build.sh                              everything: programs, tests, benchmarks (./test.sh)
#   build.sh [--progress] TARGET...       only these targets (those this checkout has); with
#                                         --progress one updating count line instead of the raw
#                                         build stream, which is shown only when the build fails
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ORVELA_BUILD_DIR:-$root/build}

progress=0
if [[ ${1:-} == --progress ]]; then progress=1; shift; fi

if [[ ! -f "$build/build.ninja" ]]; then
  # ccache, where installed, keeps rebuilds of several checkouts of the tree short.
  launcher=()
  command -v ccache >/dev/null && launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" >/dev/null
fi

targets=()
for target in "$@"; do
  # A checkout without a module has no target for its program; build what there is.
  ninja -C "$build" -t query "$target" >/dev/null 2>&1 && targets+=(--target "$target")
done
if [[ $# -gt 0 && ${#targets[@]} -eq 0 ]]; then exit 0; fi

if [[ $progress == 0 ]]; then
  exec cmake --build "$build" "${targets[@]}" -- -j "${ORVELA_BUILD_JOBS:-$(nproc)}"
fi

# Ninja's "[n/N] ..." lines become one line that counts up; everything else is kept for a failure.
log=$(mktemp)
trap 'rm -f "$log"' EXIT
if cmake --build "$build" "${targets[@]}" -- -j "${ORVELA_BUILD_JOBS:-$(nproc)}" 2>&1 | tee "$log" |
   awk '/^\[[0-9]+\/[0-9]+\]/ { split(substr($1, 2, length($1) - 2), n, "/"); if (n[1] > 0) { printf "\r  %d of %d build steps", n[1], n[2]; steps = 1; fflush() } }
        END { print steps ? "" : "  already up to date" }'; [[ ${PIPESTATUS[0]} -eq 0 ]]; then
  exit 0
fi
echo "The build failed:" >&2
grep -v '^\[[0-9]*/[0-9]*\] ' "$log" | grep -v '^QStandardPaths:' >&2 || true
exit 1
