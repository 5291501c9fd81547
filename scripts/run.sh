#!/usr/bin/env bash
# Sets up the machine, builds the program and the simulator (only those: scripts/test.sh builds
# the tests), prepares a demo home folder and starts the program there, with the automaton
# simulator on a pseudo-terminal as "Com 1". ORVA_NO_SIM=1 starts without the simulator
# (choose "Com OFF" in the port dialog, or answer No to the link question, for demonstration mode).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh orva-cz orva-sim
HOME_DIR=${ORVA_HOME:-$PWD/demo-home}
SCENARIO=${ORVA_SCENARIO:-$PWD/sim/scenarios/proportional-1024.txt}
ORVA=build/src/app/orva-cz
if [ ! -f "$HOME_DIR/AUTOMAT.CFG" ]; then
  "$ORVA" init-home "$HOME_DIR" --port 1 >/dev/null
  # The first start opens the demonstration's first series, ready for "Start měření".
  if [ $# -eq 0 ]; then set -- "$HOME_DIR/CSN_B/PRVNI.CSN"; fi
fi

if [ "${ORVA_NO_SIM:-0}" = 1 ]; then
  exec "$ORVA" --home "$HOME_DIR" "$@"
fi

simout=$(mktemp)
build/sim/orva-sim --scenario "$SCENARIO" >"$simout" 2>&1 &
sim_pid=$!
trap 'kill $sim_pid 2>/dev/null; rm -f "$simout"' EXIT
for _ in $(seq 50); do
  [ -s "$simout" ] && break
  sleep 0.1
done
pty=$(head -n1 "$simout")
case "$pty" in
  /dev/*) ;;
  *) echo "orva-sim did not start: $(cat "$simout")" >&2; exit 1 ;;
esac
"$ORVA" map-port --home "$HOME_DIR" 1 "$pty"
echo "Simulator on $pty (Com 1)"
"$ORVA" --home "$HOME_DIR" "$@"
