#!/usr/bin/env bash
# Sets everything up and runs every test: installs missing Debian packages, builds, starts a
# private MariaDB for the run, runs CTest, and stops what it started (also on failure or Ctrl-C).
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
cd "$root"

scripts/deps.sh
scripts/build.sh

export ORVELA_STACK_DIR=${ORVELA_TEST_STACK_DIR:-$root/.stack-test}
trap 'ORVELA_STACK_DIR=$ORVELA_STACK_DIR scripts/stack.sh stop' EXIT INT TERM
ORVELA_STACK_SERVICE=0 scripts/stack.sh start >/dev/null   # suites start their own service
export ORVELA_SETTINGS=$ORVELA_STACK_DIR/orvela.ini
export ORVELA_REQUIRE_DB=1                      # a test that cannot reach the database fails
# Programs under test keep their INI files, desktop launchers and machine settings in the test
# stack, never in the user's own folders.
export ORVELA_DOCUMENTS_DIR=$ORVELA_STACK_DIR/documents
export ORVELA_DESKTOP_FOLDER=$ORVELA_STACK_DIR/desktop
export ORVELA_MACHINE_SETTINGS=$ORVELA_STACK_DIR/machine.ini
mkdir -p "$ORVELA_DOCUMENTS_DIR" "$ORVELA_DESKTOP_FOLDER"

ctest --test-dir "${ORVELA_BUILD_DIR:-$root/build}" --output-on-failure -j "${ORVELA_TEST_JOBS:-$(nproc)}" --timeout 600 "$@"
