#!/usr/bin/env bash
# A virtual 1600x1000 desktop with a window manager, for screenshots of the programs as a user
# sees them (window frames included).
#   eval "$(scripts/screen.sh start)"     starts Xvfb + openbox, prints DISPLAY=... and SCREEN_PID=...
#   scripts/screen.sh shot OUT.png        captures the whole screen of $DISPLAY
#   scripts/screen.sh stop                stops the desktop named by $SCREEN_PID
# Drive the programs with xdotool (type, key, click) between start and shot.
set -euo pipefail

for tool in Xvfb openbox xdotool xdpyinfo /usr/bin/import; do
  command -v "$tool" >/dev/null || missing=1
done
if [[ ${missing:-0} == 1 ]]; then
  sudo=""; [[ $(id -u) -eq 0 ]] || sudo="sudo"
  $sudo apt-get install -y -qq --no-install-recommends xvfb openbox xdotool x11-utils imagemagick >/dev/null
fi

case "${1:-}" in
  start)
    display=${SCREEN_DISPLAY:-}
    if [[ -z $display ]]; then
      for n in $(seq 90 140); do
        [[ -e /tmp/.X11-unix/X$n || -e /tmp/.X$n-lock ]] || { display=":$n"; break; }
      done
    fi
    Xvfb "$display" -screen 0 1600x1000x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb=$!
    for _ in $(seq 50); do xdpyinfo -display "$display" >/dev/null 2>&1 && break; sleep 0.1; done
    DISPLAY=$display openbox >/dev/null 2>&1 &
    sleep 0.5
    echo "DISPLAY=$display"
    echo "SCREEN_PID=$xvfb"
    echo "export DISPLAY SCREEN_PID"
    ;;
  shot)
    /usr/bin/import -window root "${2:?output file}"
    ;;
  stop)
    [[ -n ${SCREEN_PID:-} ]] && kill "$SCREEN_PID" 2>/dev/null || true
    ;;
  *)
    echo "usage: $0 start|shot OUT.png|stop" >&2
    exit 2
    ;;
esac
