#!/usr/bin/env bash
# Sets up the machine, builds, prepares a demo home folder and starts the program there.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh
HOME_DIR=${ORVA_HOME:-$PWD/demo-home}
[ -f "$HOME_DIR/AUTOMAT.CFG" ] || build/src/app/orva-cz init-home "$HOME_DIR"
exec build/src/app/orva-cz --home "$HOME_DIR" "$@"
