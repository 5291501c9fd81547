#!/usr/bin/env bash
# Makes the program's pictures from packaging/icons/org.example.orva_cz.svg: the PNG sizes of the
# hicolor theme (also built into the program as its window icon) and the Windows icon
# packaging/windows/orva-cz.ico (PNG images in an ICO container). Run it after changing the SVG and
# commit what it writes; the build only uses the files. Needs rsvg-convert (scripts/setup.sh).
set -euo pipefail
cd "$(dirname "$0")/../packaging"
sizes=(16 24 32 48 64 128 256)
for s in "${sizes[@]}"; do
  mkdir -p "icons/${s}x${s}"
  rsvg-convert -w "$s" -h "$s" icons/org.example.orva_cz.svg -o "icons/${s}x${s}/org.example.orva_cz.png"
done
python3 - "${sizes[@]}" <<'PY'
import struct, sys
sizes = [int(s) for s in sys.argv[1:]]
images = [open(f"icons/{s}x{s}/org.example.orva_cz.png", "rb").read() for s in sizes]
# ICONDIR, then one ICONDIRENTRY per image (256 is written as 0), then the PNG bytes.
out = struct.pack("<HHH", 0, 1, len(images))
offset = 6 + 16 * len(images)
for s, data in zip(sizes, images):
    out += struct.pack("<BBBBHHII", s % 256, s % 256, 0, 0, 1, 32, len(data), offset)
    offset += len(data)
open("windows/orva-cz.ico", "wb").write(out + b"".join(images))
PY
