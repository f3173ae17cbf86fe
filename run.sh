#!/usr/bin/env bash
# Sets everything up and runs a program against the local stack with the demo church.
#   ./run.sh [tamriskorbit|TamriskContri|tamrisksms]   the membership client by default
#   ./run.sh stack    start the stack only, print its addresses, leave it running
#   ./run.sh stop     stop the stack
#   ./run.sh members N   add N generated members to the demo church (households, districts,
#                        addresses), to try the programs at the size of a large church
# Only the programs, the web service and the messaging stand-in are built here; ./test.sh builds
# the tests and benchmarks as well.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
cd "$root"
export ORVELA_STACK_DIR=${ORVELA_STACK_DIR:-$root/.stack}

# What a run needs: the three programs, the two update programs and the release tool that
# installs them into the stack, the web service and the messaging stand-in.
run_targets=(tamriskorbit TamriskContri tamrisksms updateKZQus UpdateQJVus orvela-release
             orvela-service orvela-sms-standin)

say() { echo "==> $*" >&2; }

what=${1:-tamriskorbit}
case "$what" in
  stop) exec scripts/stack.sh stop ;;
  members)
    [[ ${2:-} =~ ^[1-9][0-9]*$ ]] || { echo "usage: $0 members N" >&2; exit 2; }
    run_targets+=(orvela-add-members) ;;
  stack|tamriskorbit|TamriskContri|tamrisksms) ;;
  *) echo "usage: $0 [tamriskorbit|TamriskContri|tamrisksms|stack|stop|members N]" >&2; exit 2 ;;
esac

say "checking the Debian packages"
scripts/deps.sh >&2
say "building the programs, the web service and the messaging stand-in (the first time takes a few minutes)"
scripts/build.sh --progress "${run_targets[@]}" >&2
say "starting the local stack in $ORVELA_STACK_DIR"
[[ $what == stack ]] && exec scripts/stack.sh start
if [[ $what == members ]]; then
  scripts/stack.sh start >/dev/null
  adder=$(find "${ORVELA_BUILD_DIR:-$root/build}" -type f -name orvela-add-members -perm -u+x | head -n 1)
  say "adding $2 members to the demo church"
  exec "$adder" "$2" --settings "$ORVELA_STACK_DIR/service-db.ini"
fi
scripts/stack.sh start >/dev/null   # its messages go to the terminal; its addresses are for ./run.sh stack
export ORVELA_SETTINGS=$ORVELA_STACK_DIR/orvela.ini

# The stack's own installation updates itself from the stack's update store, as an office's does.
case "$what" in tamriskorbit) folder=membership ;; *) folder=finance ;; esac
if [[ -x $ORVELA_STACK_DIR/install/$folder/$what ]]; then
  say "starting $what from $ORVELA_STACK_DIR/install/$folder (./run.sh stop ends the stack)"
  cd "$ORVELA_STACK_DIR/install/$folder" && exec "./$what"
fi
program=$(find "${ORVELA_BUILD_DIR:-$root/build}" -type f -name "$what" -perm -u+x 2>/dev/null | head -n 1)
if [[ -z "$program" ]]; then
  echo "$what is not built yet: this checkout does not contain that program. The stack is running (./run.sh stop ends it)." >&2
  exit 1
fi
say "starting $program (./run.sh stop ends the stack)"
exec "$program"
