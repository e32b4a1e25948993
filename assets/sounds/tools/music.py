"""Background music: one gentle loop per cake line and one for the menu.

usage: music.py WORKDIR
Writes WORKDIR/music_<name>.wav (stereo, 16-bit, 44.1 kHz) and
WORKDIR/music.list.

Each tune is written out below as chords (one bar each, or two chords
split across the bar) and a melody ("note:beats", bars split by "|"). The
tune is rendered into a buffer exactly one loop long, with every note's
ring wrapped round to the start, so the loop has no seam. The reverb is run
by sox over two copies and the second kept, so its tail at the loop's start
is the one the loop's own end leaves there.
"""

import math
import multiprocessing
import os
import re
import subprocess
import sys
import zlib

from synth import (SR, TAU, Rng, biquad, circular, env_exp, hp1, midi_hz, n_of, noise,
                   note_midi, write_wav)

# ---------------------------------------------------------------- the tunes

TUNES = {
    "music_menu": dict(
        bpm=100, beats=4, lead="kalimba", comp="arp", drums=True,
        chords="C | Am | F | G | C | Am | Dm | G | F | G | Em Am | Dm G",
        melody="""
            E5:1 G5:1 A5:1 G5:1 | E5:1.5 D5:0.5 C5:2 | C5:1 A4:1 C5:1 D5:1 | D5:3 r:1 |
            E5:1 G5:1 A5:1 C6:1 | A5:1.5 G5:0.5 E5:2 | D5:1 E5:1 D5:1 A4:1 | B4:1 D5:1 G5:2 |
            A5:1.5 G5:0.5 E5:1 C5:1 | D5:1 E5:1 G5:2 | G5:1 E5:1 E5:1 C5:1 | D5:1 C5:1 D5:2
        """),
    "music_caramel": dict(
        bpm=84, beats=4, lead="epiano", comp="offbeat", drums=False,
        chords="F | Dm | Bb | C | F | Am | Bb | C | Dm | Bb | Gm | C",
        melody="""
            A4:1 C5:1 D5:1 C5:1 | F5:2 D5:1 C5:1 | D5:1.5 C5:0.5 D5:1 F5:1 | E5:1 D5:1 C5:2 |
            A4:1 C5:1 D5:1 F5:1 | E5:1.5 C5:0.5 A4:2 | D5:1 F5:1 G5:1 F5:1 | E5:1 C5:1 G4:2 |
            A4:1 D5:1 F5:1.5 E5:0.5 | D5:2 F5:1 D5:1 | Bb4:1 D5:1 G5:1 F5:1 | E5:1.5 D5:0.5 C5:2
        """),
    "music_strawberry": dict(
        bpm=116, beats=4, lead="marimba", comp="stabs", drums=True,
        chords="G | Em | C | D | G | Em | Am | D | C | D | Bm | Em | C | D | G Em | Am D",
        melody="""
            B4:0.5 D5:0.5 G5:1 E5:0.5 D5:0.5 B4:1 | G5:1 E5:0.5 D5:0.5 E5:2 |
            E5:0.5 G5:0.5 A5:1 G5:0.5 E5:0.5 D5:1 | D5:1.5 A4:0.5 D5:2 |
            B4:0.5 D5:0.5 G5:1 A5:0.5 G5:0.5 E5:1 | G5:1 B5:0.5 A5:0.5 G5:2 |
            A5:0.5 G5:0.5 E5:1 A4:0.5 C5:0.5 E5:1 | D5:1 E5:0.5 F#5:0.5 A5:2 |
            G5:1 E5:1 C5:1 E5:1 | F#5:1 D5:1 A4:2 |
            B4:0.5 D5:0.5 F#5:1 D5:1 B4:1 | E5:1.5 G5:0.5 E5:2 |
            C5:0.5 E5:0.5 G5:1 A5:1 G5:1 | A5:1 F#5:1 D5:2 |
            B4:0.5 D5:0.5 G5:1 B4:1 E5:1 | A4:1 C5:1 D5:2
        """),
    "music_doll": dict(
        bpm=144, beats=3, lead="musicbox", comp="waltz", drums=False,
        chords="""D | D | Bm | Bm | G | G | A | A | D | D | Bm | Bm | Em | Em | A | A7 |
                  G | A | F#m | Bm | G | Em | A | A""",
        melody="""
            F#5:1 A5:1 D6:1 | A5:2 F#5:1 | B5:1 A5:1 F#5:1 | D5:2 E5:1 |
            B5:2 A5:1 | G5:2 D5:1 | E5:1 A5:1 C#6:1 | E5:3 |
            F#5:1 A5:1 D6:1 | E6:2 D6:1 | B5:1 D6:1 B5:1 | F#5:3 |
            E5:1 G5:1 B5:1 | A5:2 G5:1 | E5:1 A5:1 C#6:1 | B5:1 A5:1 G5:1 |
            B5:2 D6:1 | A5:2 C#6:1 | C#6:1 A5:1 F#5:1 | D6:2 B5:1 |
            B5:1 G5:1 D5:1 | E5:1 G5:1 B5:1 | A5:3 | r:1 C#5:1 E5:1
        """),
    # The sleepy kitchen's few seconds before the rest screen: slow and low.
    "lullaby": dict(
        bpm=72, beats=3, lead="musicbox", comp="waltz", drums=False,
        chords="C | F | G | C",
        melody="""
            E5:1 D5:1 C5:1 | A4:2 C5:1 | B4:1 D5:1 G4:1 | C5:3
        """),
}

# ---------------------------------------------------------------- instruments

_cache = {}


def _partials(f, secs, parts, attack=0.002, release_at=None, release=0.12):
    key = (round(f, 3), secs, tuple(parts), attack, release_at)
    if key in _cache:
        return _cache[key]
    n = n_of(secs)
    out = [0.0] * n
    sin = math.sin
    for ratio, amp, tau in parts:
        fr = f * ratio
        if fr > SR * 0.4:
            continue
        w = TAU * fr / SR
        env = env_exp(n, attack, tau)
        for i in range(n):
            out[i] += amp * env[i] * sin(w * i)
    if release_at is not None:
        r0 = n_of(release_at)
        rl = max(1, n_of(release))
        for i in range(r0, n):
            k = i - r0
            out[i] *= max(0.0, 1.0 - k / rl)
    _cache[key] = out
    return out


def kalimba(f, dur):
    return _partials(f, 1.6, [(1.0, 1.0, 0.55), (3.0, 0.12, 0.1), (5.9, 0.05, 0.04)])


def marimba(f, dur):
    return _partials(f, 1.0, [(1.0, 1.0, 0.32), (3.93, 0.18, 0.05), (9.2, 0.04, 0.02)])


def epiano(f, dur):
    hold = min(2.2, max(0.3, dur))
    return _partials(f, hold + 0.2, [(1.0, 1.0, 1.5), (2.0, 0.22, 0.6), (3.0, 0.07, 0.35),
                                     (14.0, 0.03, 0.02)], 0.004, hold, 0.18)


def musicbox(f, dur):
    return _partials(f, 1.8, [(1.0, 1.0, 1.0), (2.0, 0.22, 0.45), (3.0, 0.08, 0.25),
                              (5.04, 0.06, 0.07)], 0.001)


def bass(f, dur):
    hold = max(0.2, dur * 0.9)
    return _partials(f, hold + 0.12, [(1.0, 1.0, 0.9), (2.0, 0.25, 0.5), (3.0, 0.07, 0.3)],
                     0.008, hold, 0.1)


LEADS = {"kalimba": kalimba, "marimba": marimba, "epiano": epiano, "musicbox": musicbox}


def pad_voice(f, secs, detune):
    """A soft sustained sine choir voice: slow in, slow out."""
    key = ("pad", round(f, 3), secs, detune)
    if key in _cache:
        return _cache[key]
    n = n_of(secs + 0.9)
    a, r0 = n_of(0.35), n_of(secs)
    w1 = TAU * f * (1 + detune) / SR
    w2 = TAU * f * 2 * (1 - detune) / SR
    sin = math.sin
    out = [0.0] * n
    for i in range(n):
        e = i / a if i < a else 1.0
        if i >= r0:
            e *= max(0.0, 1.0 - (i - r0) / n_of(0.9))
        out[i] = e * (sin(w1 * i) + 0.12 * sin(w2 * i))
    _cache[key] = out
    return out


# ---------------------------------------------------------------- notation

_QUALITY = {"": (0, 4, 7), "m": (0, 3, 7), "7": (0, 4, 7, 10), "maj7": (0, 4, 7, 11),
            "m7": (0, 3, 7, 10), "sus4": (0, 5, 7), "add9": (0, 4, 7, 14)}


def parse_chord(sym):
    m = re.fullmatch(r"([A-G][#b]?)(.*)", sym)
    if not m or m.group(2) not in _QUALITY:
        raise ValueError("bad chord %r" % sym)
    root = note_midi(m.group(1) + "0") % 12
    return root, _QUALITY[m.group(2)]


def parse_bars(text, sep="|"):
    return [b.split() for b in text.split(sep) if b.strip()]


def parse_melody(text, beats):
    notes = []
    t = 0.0
    for bi, bar in enumerate(parse_bars(text)):
        start = t
        for tok in bar:
            name, d = tok.split(":")
            d = float(d)
            if name != "r":
                notes.append((t, d, note_midi(name)))
            t += d
        if abs(t - start - beats) > 1e-9:
            raise ValueError("melody bar %d has %g beats, not %d" % (bi + 1, t - start, beats))
    return notes, t


# ---------------------------------------------------------------- mixing

class Stereo:
    def __init__(self, n, rng):
        self.l = [0.0] * n
        self.r = [0.0] * n
        self.n = n
        self.rng = rng

    def put(self, wave, at_sec, g, pan=0.0, human=True):
        if human:  # a hand, not a sequencer
            at_sec += self.rng.uniform(-0.006, 0.006)
            g *= self.rng.uniform(0.88, 1.0)
        p = (pan + 1.0) * math.pi / 4.0
        gl, gr = g * math.cos(p), g * math.sin(p)
        n = self.n
        at = n_of(at_sec)
        l, r = self.l, self.r
        for i, v in enumerate(wave):
            j = (at + i) % n
            l[j] += v * gl
            r[j] += v * gr

    def put_lr(self, wl, wr, at_sec, g):
        n = self.n
        at = n_of(at_sec)
        for i in range(len(wl)):
            j = (at + i) % n
            self.l[j] += wl[i] * g
            self.r[j] += wr[i] * g


def voicing(root, quality, low=53, high=67):
    """Chord tones folded into one octave around middle C."""
    out = []
    for iv in quality:
        m = 48 + (root + iv) % 12
        while m < low:
            m += 12
        while m > high:
            m -= 12
        out.append(m)
    return sorted(set(out))


def render(name, tune):
    rng = Rng(zlib.crc32(name.encode()))
    spb = 60.0 / tune["bpm"]
    beats = tune["beats"]
    melody, total_beats = parse_melody(tune["melody"], beats)
    bars = parse_bars(tune["chords"])
    if len(bars) * beats != total_beats:
        raise ValueError("%s: %d chord bars for %g melody beats" % (name, len(bars), total_beats))
    loop_sec = total_beats * spb
    n = n_of(loop_sec)
    mix = Stereo(n, rng)

    lead = LEADS[tune["lead"]]
    for t, d, m in melody:
        mix.put(lead(midi_hz(m), d * spb), t * spb, 0.5, 0.12)

    for bi, bar in enumerate(bars):
        bar_t = bi * beats * spb
        parts = [parse_chord(s) for s in bar]
        span = beats / len(parts)
        for k, (root, q) in enumerate(parts):
            t0 = bar_t + k * span * spb
            dur = span * spb
            tones = voicing(root, q)
            for m in tones:
                f = midi_hz(m)
                mix.put_lr(pad_voice(f, dur, -0.0025), pad_voice(f, dur, 0.0025), t0,
                           0.05 if tune["drums"] else 0.065)
            broot = 36 + root
            if broot > 45:
                broot -= 12
            fifth = broot + 7
            comp = tune["comp"]
            if comp == "waltz":
                mix.put(bass(midi_hz(broot), spb), t0, 0.36)
                for b in (1, 2):
                    for m in tones:
                        mix.put(kalimba(midi_hz(m + 12), spb), t0 + b * spb, 0.055, -0.35)
                continue
            steps = [(0.0, broot), (2.0, fifth)] if span >= 4 else [(0.0, broot)]
            for b, m in steps:
                mix.put(bass(midi_hz(m), min(2.0, span) * spb), t0 + b * spb, 0.34)
            if comp == "arp":
                seq = [tones[0], tones[-1], tones[0] + 12, tones[1 % len(tones)] + 12]
                for e in range(int(span * 2)):
                    m = seq[e % len(seq)]
                    mix.put(kalimba(midi_hz(m), spb / 2), t0 + e * spb / 2, 0.08, -0.4)
            elif comp == "offbeat":
                for b in range(1, int(span), 2):
                    for m in tones:
                        mix.put(epiano(midi_hz(m), spb * 0.8), t0 + b * spb, 0.07, -0.3)
            elif comp == "stabs":
                for b in range(1, int(span), 2):
                    for m in tones:
                        mix.put(marimba(midi_hz(m + 12), spb / 2), t0 + b * spb, 0.07, -0.35)

    if tune["drums"]:
        hat = [v * e for v, e in zip(hp1(hp1(noise(n_of(0.09), rng), 5000), 5000),
                                     env_exp(n_of(0.09), 0.003, 0.022))]
        for e in range(int(total_beats * 2)):
            g = 0.05 if e % 2 else 0.025
            mix.put(hat, e * spb / 2, g, 0.3)

    # low end tidied so small speakers don't boom
    l = circular(mix.l, lambda x: biquad(x, "hp", 60, 0.7))
    r = circular(mix.r, lambda x: biquad(x, "hp", 60, 0.7))
    return l, r, n


def finish(work, name, l, r, n):
    raw = os.path.join(work, name + ".dry.wav")
    wet = os.path.join(work, name + ".wet.wav")
    out = os.path.join(work, name + ".wav")
    pk = max(max(abs(v) for v in l), max(abs(v) for v in r))
    g = 0.25 / pk  # headroom for the reverb
    l2 = [v * g for v in l]
    r2 = [v * g for v in r]
    write_wav(raw, [l2 + l2, r2 + r2])
    subprocess.run(["sox", "-R", raw, wet, "reverb", "35", "50", "70", "100", "12", "-7",
                    "trim", "%ds" % n, "%ds" % n], check=True)
    # peak about -6 dBFS, and never louder than -21 dBFS RMS
    st = subprocess.run(["sox", wet, "-n", "stats"], capture_output=True, text=True).stderr
    pk_db = float(re.search(r"Pk lev dB\s+(-?[\d.]+)", st).group(1))
    rms_db = float(re.search(r"RMS lev dB\s+(-?[\d.]+)", st).group(1))
    adj = min(-6.0 - pk_db, -21.0 - rms_db)
    subprocess.run(["sox", "-R", wet, out, "gain", "%.2f" % adj], check=True)
    os.remove(raw)
    os.remove(wet)


def _job(item):
    work, name = item
    l, r, n = render(name, TUNES[name])
    finish(work, name, l, r, n)
    return name


def main():
    work = sys.argv[1]
    names = list(TUNES)
    with multiprocessing.Pool(len(names)) as pool:
        pool.map(_job, [(work, nm) for nm in names])
    with open(os.path.join(work, "music.list"), "w") as f:
        for nm in names:
            f.write("%s music loop ogg\n" % nm)


if __name__ == "__main__":
    main()
