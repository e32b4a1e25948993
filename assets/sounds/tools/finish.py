"""Encodes the rendered clips and writes the manifest.

usage: finish.py WORKDIR OUTDIR
Reads WORKDIR/{effects,voices,music}.list and WORKDIR/<name>.wav, writes
OUTDIR/<name>.ogg (Ogg Vorbis; .wav where the list asks for PCM) and
OUTDIR/sounds.json, and removes clips in
OUTDIR that no generator makes any more. Durations in the manifest come
from the encoded files, so they are what a decoder will give back.
"""

import json
import os
import subprocess
import sys

LISTS = ["effects.list", "voices.list", "music.list"]
QUALITY = {"effect": "4", "voice": "4", "music": "4"}
# Steady loops (hums, motors) show coding noise as a faint tick where the
# end meets the start; a finer quantiser keeps it under the clip's own grain.
LOOP_QUALITY = {"effect": "6", "music": "4"}
# The PCM loops hold nothing above 11 kHz (under -45 dB of their level), so
# they are kept at half the rate: half the bytes a family downloads. The rate
# is changed over three copies and the middle one kept, so the loop stays
# seamless.
PCM_LOOP_RATE = 22050


def soxi(flag, path):
    return subprocess.run(["soxi", flag, path], capture_output=True, text=True,
                          check=True).stdout.strip()


def main():
    work, out = sys.argv[1], sys.argv[2]
    entries = []
    for lst in LISTS:
        with open(os.path.join(work, lst)) as f:
            for line in f:
                if line.strip():
                    name, kind, loop, fmt = line.split()
                    entries.append((name, kind, loop == "loop", fmt))
    names = [e[0] for e in entries]
    if len(set(names)) != len(names):
        raise SystemExit("finish.py: a clip name is used twice")

    manifest = []
    for name, kind, loop, fmt in entries:
        src = os.path.join(work, name + ".wav")
        dst = os.path.join(out, name + "." + fmt)
        if fmt == "wav" and loop:
            n = int(soxi("-s", src))
            rate = int(soxi("-r", src))
            kept = n * PCM_LOOP_RATE // rate
            if kept * rate != n * PCM_LOOP_RATE:
                raise SystemExit("finish.py: %s does not last a whole number of samples at %d Hz" % (name, PCM_LOOP_RATE))
            subprocess.run(["sox", "-R", src, src, src, "-b", "16", "-e", "signed-integer", dst,
                            "rate", "-v", str(PCM_LOOP_RATE), "trim", "%ds" % kept, "%ds" % kept], check=True)
        elif fmt == "wav":
            subprocess.run(["sox", "-R", src, "-b", "16", "-e", "signed-integer", dst], check=True)
        else:
            # -R: sox's own random numbers (the Ogg stream serial) repeat run to run
            q = (LOOP_QUALITY if loop else QUALITY)[kind]
            subprocess.run(["sox", "-R", src, "-C", q, "--comment", "", dst], check=True)
        frames = int(soxi("-s", dst))
        rate = int(soxi("-r", dst))
        if frames * int(soxi("-r", src)) != int(soxi("-s", src)) * rate:
            raise SystemExit("finish.py: %s changed length in encoding" % name)
        manifest.append({"name": name, "file": name + "." + fmt, "kind": kind, "loop": loop,
                         "duration": round(frames / rate, 4)})

    keep = {m["file"] for m in manifest}
    for f in os.listdir(out):
        if f.endswith((".ogg", ".wav")) and f not in keep:
            os.remove(os.path.join(out, f))

    with open(os.path.join(out, "sounds.json"), "w") as f:
        f.write("[\n" + ",\n".join("  " + json.dumps(m) for m in manifest) + "\n]\n")


if __name__ == "__main__":
    main()
