#!/usr/bin/env bash
# scripts/windows-check.sh: what can be checked of the Windows build on Linux. Every source file of
# orva-cz (src/) is compiled for Windows by the MinGW cross compiler, syntax only, against this
# machine's Qt headers (there is no Windows Qt here to link with): a POSIX or Linux call outside the
# #ifdefs of the files that separate them fails, and the Windows branches of those files are
# compiled. The simulator, the tests and the benchmarks are Linux-only and not checked. Installs
# the cross compiler (g++-mingw-w64-x86-64-posix) when missing; needs build/ configured.
set -euo pipefail
cd "$(dirname "$0")/.."
compiler=x86_64-w64-mingw32-g++-posix
if ! command -v $compiler >/dev/null; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends g++-mingw-w64-x86-64-posix >/dev/null
fi
[ -f "${BUILD_DIR:-build}/compile_commands.json" ] || scripts/build.sh orva-cz
# The headers of ICU and libxlsxwriter, without the rest of /usr/include (Linux's own).
extra=$(mktemp -d)
trap 'rm -rf "$extra"' EXIT
ln -s /usr/include/unicode /usr/include/xlsxwriter /usr/include/xlsxwriter.h "$extra/"
python3 - "$compiler" "${BUILD_DIR:-build}/compile_commands.json" "$(nproc)" "$extra" <<'PY'
import json, os, shlex, subprocess, sys
from concurrent.futures import ThreadPoolExecutor
compiler, database, jobs, extra = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4]
source = os.path.realpath("src") + os.sep
seen, work = set(), []
for entry in json.load(open(database)):
    path = os.path.realpath(entry["file"])
    if not path.startswith(source) or path in seen:
        continue
    seen.add(path)
    args, flags, i = shlex.split(entry["command"]), [], 0
    while i < len(args):
        if args[i] == "-isystem":
            flags += args[i:i + 2]
            i += 2
            continue
        if args[i].startswith(("-I", "-D")):
            flags.append(args[i])
        i += 1
    work.append((path, entry["directory"], [compiler, "-std=c++20", "-fsyntax-only", *flags, "-idirafter", extra, path]))

def check(item):
    path, directory, command = item
    result = subprocess.run(command, cwd=directory, capture_output=True, text=True)
    return path, result.returncode, result.stderr

failed = 0
with ThreadPoolExecutor(jobs) as pool:
    for path, code, errors in pool.map(check, sorted(work)):
        if code != 0:
            failed += 1
            print(f"FAIL {os.path.relpath(path)}\n{errors[:3000]}")
print(f"{len(work) - failed} of {len(work)} source files compile for Windows")
sys.exit(1 if failed else 0)
PY
