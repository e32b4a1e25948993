"""Checks the committed clips against their manifest.

usage: check.py [SOUNDSDIR]   (default: the folder above this script)
Decodes every clip with sox and prints one line per clip: kind, loop,
duration, peak and RMS level, size. Fails (exit 1) when a file is missing
or not Ogg Vorbis / 16-bit PCM WAV at 44.1 or 22.05 kHz, a duration
disagrees with the manifest, a clip clips, a one-shot does not start and end
on silence, a loop jumps or drops out where it wraps round, a name is not
lower_snake_case, or the whole set is over 6 MB.
"""

import array
import json
import math
import os
import re
import subprocess
import sys

MAX_TOTAL = 6 * 1024 * 1024


def decode(path):
    chans = int(subprocess.run(["soxi", "-c", path], capture_output=True, text=True,
                               check=True).stdout)
    raw = subprocess.run(["sox", path, "-t", "raw", "-e", "signed", "-b", "16", "-L", "-"],
                         capture_output=True, check=True).stdout
    a = array.array("h")
    a.frombytes(raw)
    if sys.byteorder == "big":
        a.byteswap()
    return [[v / 32768.0 for v in a[c::chans]] for c in range(chans)]


def db(v):
    return 20 * math.log10(v) if v > 0 else -200.0


def rms(x):
    return math.sqrt(sum(v * v for v in x) / len(x)) if x else 0.0


def check_clip(entry, folder, problems):
    name = entry["name"]
    path = os.path.join(folder, entry["file"])

    def bad(msg):
        problems.append("%s: %s" % (name, msg))

    if not re.fullmatch(r"[a-z][a-z0-9]*(_[a-z0-9]+)*", name):
        bad("name is not lower_snake_case")
    if entry.get("kind") not in ("effect", "voice", "music"):
        bad("kind must be effect, voice or music")
    if not os.path.isfile(path):
        bad("file %s missing" % entry["file"])
        return None
    info = subprocess.run(["soxi", path], capture_output=True, text=True).stdout
    enc = re.search(r"Sample Encoding:\s*(.+)", info)
    enc = enc.group(1).strip() if enc else "?"
    rate = int(re.search(r"Sample Rate\s*:\s*(\d+)", info).group(1))
    if not (enc == "Vorbis" or enc == "16-bit Signed Integer PCM"):
        bad("encoding %s (want Vorbis or 16-bit PCM)" % enc)
    if rate not in (44100, 22050):
        bad("sample rate %d" % rate)

    chans = decode(path)
    n = len(chans[0])
    dur = n / rate
    if abs(dur - entry.get("duration", -1)) > 0.001:
        bad("duration %.4f s, manifest says %s" % (dur, entry.get("duration")))
    pk = max(max(abs(v) for v in c) for c in chans)
    if pk >= 10 ** (-1.0 / 20):
        bad("peak %.1f dBFS: too close to clipping" % db(pk))

    edge = 8  # a few samples: fades are short, but must start from silence
    span = max(1, int(0.05 * rate))
    for c in chans:
        if entry.get("loop"):
            # a click is a kink: compare the curvature across the wrap with
            # the clip's own ordinary curvature (its 99.9th percentile)
            ring = c[-8:] + c[:8]
            seam = max(abs(ring[i + 1] - 2 * ring[i] + ring[i - 1]) for i in range(5, 12))
            curv = sorted(abs(c[i + 1] - 2 * c[i] + c[i - 1]) for i in range(1, n - 1))
            usual = curv[int(len(curv) * 0.999)]
            if seam > 1.5 * usual + 1e-4:
                bad("click where the loop wraps (kink %.4f, clip's usual up to %.4f)"
                    % (seam, usual))
            a, b = rms(c[-span:]), rms(c[:span])
            if min(a, b) < 0.25 * max(a, b):
                bad("level drops at the loop point (%.1f vs %.1f dB)" % (db(a), db(b)))
        else:
            if max(abs(v) for v in c[:edge]) > 0.01 or max(abs(v) for v in c[-edge:]) > 0.01:
                bad("one-shot does not start and end on silence")
    total_rms = math.sqrt(sum(rms(c) ** 2 for c in chans) / len(chans))
    size = os.path.getsize(path)
    print("%-22s %-6s %-4s %7.3f s  peak %6.1f dB  rms %6.1f dB  %7.1f kB" % (
        name, entry.get("kind"), "loop" if entry.get("loop") else "", dur, db(pk),
        db(total_rms), size / 1024))
    return size


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else \
        os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    with open(os.path.join(folder, "sounds.json")) as f:
        manifest = json.load(f)
    problems = []
    names = [e.get("name") for e in manifest]
    if len(set(names)) != len(names):
        problems.append("manifest: a name appears twice")
    total = 0
    for e in manifest:
        total += check_clip(e, folder, problems) or 0
    print("%d clips, %.2f MB" % (len(manifest), total / 1048576))
    if total > MAX_TOTAL:
        problems.append("all clips together are %.2f MB, over 6 MB" % (total / 1048576))
    for p in problems:
        print("PROBLEM " + p, file=sys.stderr)
    sys.exit(1 if problems else 0)


if __name__ == "__main__":
    main()
