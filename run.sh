#!/usr/bin/env bash
# Sets everything up and runs a program against the local stack with the demo church.
#   ./run.sh [tamriskorbit|TamriskContri|tamrisksms]   the membership client by default
#   ./run.sh stack    start the stack only, print its addresses, leave it running
#   ./run.sh stop     stop the stack
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
cd "$root"
export ORVELA_STACK_DIR=${ORVELA_STACK_DIR:-$root/.stack}

what=${1:-tamriskorbit}
case "$what" in
  stop) exec scripts/stack.sh stop ;;
  stack)
    scripts/deps.sh
    scripts/build.sh >&2
    exec scripts/stack.sh start ;;
  tamriskorbit|TamriskContri|tamrisksms) ;;
  *) echo "usage: $0 [tamriskorbit|TamriskContri|tamrisksms|stack|stop]" >&2; exit 2 ;;
esac

scripts/deps.sh
scripts/build.sh
scripts/stack.sh start >/dev/null
export ORVELA_SETTINGS=$ORVELA_STACK_DIR/orvela.ini

# The stack's own installation updates itself from the stack's update store, as an office's does.
case "$what" in tamriskorbit) folder=membership ;; *) folder=finance ;; esac
if [[ -x $ORVELA_STACK_DIR/install/$folder/$what ]]; then
  cd "$ORVELA_STACK_DIR/install/$folder" && exec "./$what"
fi
program=$(find "${ORVELA_BUILD_DIR:-$root/build}" -type f -name "$what" -perm -u+x 2>/dev/null | head -n 1)
if [[ -z "$program" ]]; then
  echo "$what is not built yet: this checkout does not contain that program. The stack is running (./run.sh stop ends it)." >&2
  exit 1
fi
exec "$program"
