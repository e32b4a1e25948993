"""Spoken praise: espeak-ng says each phrase, sox warms it up.

usage: voices.py WORKDIR
Writes WORKDIR/voice_<name>.wav and WORKDIR/voices.list.

A bright female voice, pitched up and a little slow, so it sounds friendly
to a small child; the sox chain trims the synthesiser's silence, rounds off
its buzz, adds a little low warmth and a small room, and sets the level.
"""

import os
import subprocess
import sys

PHRASES = [
    ("yummy", "Yummy!"),
    ("great_job", "Great job!"),
    ("wow", "Wow!"),
    ("awesome", "Awesome!"),
    ("well_done", "Well done!"),
    ("super", "Super!"),
    ("delicious", "Delicious!"),
    ("yay", "Yay!"),
    ("amazing", "Amazing!"),
    ("perfect", "Perfect!"),
]

VOICE = ["-v", "en-us+f3", "-p", "78", "-s", "145", "-a", "110"]

WARMTH = [
    # trim leading and trailing silence
    "silence", "1", "0.005", "0.5%", "reverse", "silence", "1", "0.005", "0.5%", "reverse",
    "rate", "-v", "44100",
    "highpass", "110",
    "lowpass", "6500",
    "equalizer", "260", "1.2q", "+3",
    "equalizer", "3000", "1.5q", "-2",
    "pad", "0.01", "0.25",
    "reverb", "18", "60", "25", "100", "0", "-10",
    "gain", "-n", "-3",
]

# a second pass, once the trimmed length is known
ENDS = ["fade", "q", "0.005", "-0", "0.1"]


def main():
    work = sys.argv[1]
    lines = []
    for name, text in PHRASES:
        raw = os.path.join(work, "voice_%s.raw.wav" % name)
        out = os.path.join(work, "voice_%s.wav" % name)
        subprocess.run(["espeak-ng"] + VOICE + ["-w", raw, text], check=True)
        mid = os.path.join(work, "voice_%s.mid.wav" % name)
        subprocess.run(["sox", "-R", raw, "-b", "16", "-c", "1", mid] + WARMTH, check=True)
        subprocess.run(["sox", "-R", mid, out] + ENDS, check=True)
        os.remove(raw)
        os.remove(mid)
        lines.append("voice_%s voice once ogg\n" % name)
    with open(os.path.join(work, "voices.list"), "w") as f:
        f.writelines(lines)


if __name__ == "__main__":
    main()
