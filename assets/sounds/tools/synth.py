"""Small sound-synthesis kit for the game's clips (python3 stdlib only).

Signals are plain lists of floats at SR samples per second, nominally in
-1..1. Everything is deterministic: noise comes from our own seeded
generator, never from the clock, so a rerun writes the same files.

Loops are made periodic at the source (tones with a whole number of cycles,
noise and grains wrapped around the loop's end) and then processed with
`circular`, which runs a filter over two copies and keeps the second, so the
filter's state at the loop point is the one the loop itself leaves behind.
"""

import math
import struct
import wave

SR = 44100
TAU = 2.0 * math.pi


class Rng:
    """xorshift32: the same stream on every machine and Python version."""

    def __init__(self, seed):
        self.s = (seed * 2654435761 + 0x9E3779B9) & 0xFFFFFFFF or 1

    def next(self):
        s = self.s
        s ^= (s << 13) & 0xFFFFFFFF
        s ^= s >> 17
        s ^= (s << 5) & 0xFFFFFFFF
        self.s = s
        return s

    def uniform(self, a=0.0, b=1.0):
        return a + (b - a) * (self.next() / 4294967296.0)

    def chance(self, p):
        return self.uniform() < p

    def pick(self, seq):
        return seq[int(self.uniform() * len(seq)) % len(seq)]


def n_of(sec):
    return max(0, int(round(sec * SR)))


def zeros(n):
    return [0.0] * n


def noise(n, rng):
    u = rng.uniform
    return [u(-1.0, 1.0) for _ in range(n)]


def tone(n, freq, phase=0.0):
    """Sine of constant frequency, or of a per-sample frequency list."""
    if isinstance(freq, (int, float)):
        w = TAU * freq / SR
        sin = math.sin
        return [sin(phase + w * i) for i in range(n)]
    out = [0.0] * n
    ph = phase
    k = TAU / SR
    sin = math.sin
    for i in range(n):
        out[i] = sin(ph)
        ph += k * freq[i]
    return out


def sweep(n, f0, f1, curve="exp"):
    """Per-sample frequencies from f0 to f1 (exponential or linear)."""
    if n <= 1:
        return [f0] * n
    if curve == "exp":
        r = math.log(f1 / f0) / (n - 1)
        return [f0 * math.exp(r * i) for i in range(n)]
    d = (f1 - f0) / (n - 1)
    return [f0 + d * i for i in range(n)]


def env_exp(n, attack, tau, hold=0.0):
    """Linear attack, optional hold, then exponential decay (times in s)."""
    a = max(1, n_of(attack))
    h = n_of(hold)
    k = 1.0 / (tau * SR)
    exp = math.exp
    out = [0.0] * n
    for i in range(n):
        if i < a:
            out[i] = i / a
        elif i < a + h:
            out[i] = 1.0
        else:
            out[i] = exp(-(i - a - h) * k)
    return out


def env_lin(n, points):
    """Piecewise-linear envelope through (time s, value) points."""
    out = [0.0] * n
    pts = [(n_of(t), v) for t, v in points]
    j = 0
    for i in range(n):
        while j + 1 < len(pts) and i >= pts[j + 1][0]:
            j += 1
        if j + 1 >= len(pts):
            out[i] = pts[-1][1]
        else:
            (i0, v0), (i1, v1) = pts[j], pts[j + 1]
            out[i] = v0 if i1 == i0 else v0 + (v1 - v0) * (i - i0) / (i1 - i0)
    return out


def env_bell(n, peak_at=0.5):
    """Smooth rise and fall (raised cosines), zero at both ends."""
    out = [0.0] * n
    p = max(1, int(n * peak_at))
    q = max(1, n - p)
    cos = math.cos
    for i in range(n):
        if i < p:
            out[i] = 0.5 - 0.5 * cos(math.pi * i / p)
        else:
            out[i] = 0.5 + 0.5 * cos(math.pi * (i - p) / q)
    return out


def mul(a, b):
    return [x * y for x, y in zip(a, b)]


def gain(a, g):
    return [x * g for x in a]


def add(*sigs):
    n = max(len(s) for s in sigs)
    out = [0.0] * n
    for s in sigs:
        for i, v in enumerate(s):
            out[i] += v
    return out


def mix_into(buf, x, at=0, g=1.0, wrap=False):
    """Adds x into buf from sample `at`; wraps past the end for loops."""
    n = len(buf)
    if wrap:
        for i, v in enumerate(x):
            buf[(at + i) % n] += v * g
    else:
        end = min(n, at + len(x))
        for i in range(max(0, at), end):
            buf[i] += x[i - at] * g
    return buf


def _coefs(kind, f, q, db):
    f = min(max(f, 10.0), SR * 0.45)
    w = TAU * f / SR
    cw, sw = math.cos(w), math.sin(w)
    al = sw / (2.0 * q)
    if kind == "lp":
        b0, b1, b2 = (1 - cw) / 2, 1 - cw, (1 - cw) / 2
        a0, a1, a2 = 1 + al, -2 * cw, 1 - al
    elif kind == "hp":
        b0, b1, b2 = (1 + cw) / 2, -(1 + cw), (1 + cw) / 2
        a0, a1, a2 = 1 + al, -2 * cw, 1 - al
    elif kind == "bp":  # peak gain 1
        b0, b1, b2 = al, 0.0, -al
        a0, a1, a2 = 1 + al, -2 * cw, 1 - al
    elif kind == "peak":
        A = 10 ** (db / 40.0)
        b0, b1, b2 = 1 + al * A, -2 * cw, 1 - al * A
        a0, a1, a2 = 1 + al / A, -2 * cw, 1 - al / A
    else:
        raise ValueError("unknown filter kind " + kind)
    return b0 / a0, b1 / a0, b2 / a0, a1 / a0, a2 / a0


def biquad(x, kind, f, q=0.707, db=0.0, block=16):
    """RBJ biquad; f is a frequency or a per-sample list (updated per block)."""
    n = len(x)
    out = [0.0] * n
    x1 = x2 = y1 = y2 = 0.0
    varying = not isinstance(f, (int, float))
    b0, b1, b2, a1, a2 = _coefs(kind, f[0] if varying else f, q, db)
    for i in range(n):
        if varying and i % block == 0:
            b0, b1, b2, a1, a2 = _coefs(kind, f[i], q, db)
        xi = x[i]
        y = b0 * xi + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2
        x2, x1, y2, y1 = x1, xi, y1, y
        out[i] = y
    return out


def lp1(x, fc):
    k = 1.0 - math.exp(-TAU * fc / SR)
    y = 0.0
    out = [0.0] * len(x)
    for i, v in enumerate(x):
        y += k * (v - y)
        out[i] = y
    return out


def hp1(x, fc):
    low = lp1(x, fc)
    return [a - b for a, b in zip(x, low)]


def saturate(x, drive=1.5):
    t = math.tanh
    norm = 1.0 / t(drive)
    return [t(v * drive) * norm for v in x]


def circular(x, process):
    """Runs process over two copies of a loop and keeps the second copy."""
    n = len(x)
    y = process(x + x)
    return y[n:2 * n]


def twice(lst):
    return lst + lst


def smooth_lfo(n, rng, cycles_max=6, depth=1.0, count=4):
    """Random but periodic wobble over n samples: whole-cycle sines only."""
    out = [0.0] * n
    for _ in range(count):
        c = 1 + int(rng.uniform() * cycles_max) % cycles_max
        ph = rng.uniform(0, TAU)
        amp = rng.uniform(0.3, 1.0) / count
        w = TAU * c / n
        for i in range(n):
            out[i] += amp * math.sin(ph + w * i)
    return [v * depth for v in out]


def peak(x):
    return max((abs(v) for v in x), default=0.0)


def normalize(x, peak_db):
    p = peak(x)
    if p <= 0.0:
        return list(x)
    g = (10 ** (peak_db / 20.0)) / p
    return [v * g for v in x]


def fade_edges(x, fin=0.002, fout=0.01):
    """Raised-cosine fades, so a one-shot starts and ends on silence."""
    n = len(x)
    out = list(x)
    a = min(n, max(1, n_of(fin)))
    b = min(n, max(1, n_of(fout)))
    for i in range(a):
        out[i] *= 0.5 - 0.5 * math.cos(math.pi * i / a)
    for i in range(b):
        out[n - 1 - i] *= 0.5 - 0.5 * math.cos(math.pi * i / b)
    return out


def trim_tail(x, floor_db=-70.0, keep=0.01):
    """Cuts trailing near-silence, leaving `keep` seconds for the fade."""
    lim = 10 ** (floor_db / 20.0) * max(peak(x), 1e-9)
    last = len(x) - 1
    while last > 0 and abs(x[last]) < lim:
        last -= 1
    return x[:min(len(x), last + 1 + n_of(keep))]


def write_wav(path, channels, sr=SR):
    """16-bit PCM; channels is a list of equal-length float lists."""
    n = len(channels[0])
    nch = len(channels)
    frames = bytearray()
    pack = struct.Struct("<" + "h" * nch).pack
    for i in range(n):
        vals = []
        for c in channels:
            v = c[i]
            v = 1.0 if v > 1.0 else (-1.0 if v < -1.0 else v)
            vals.append(int(round(v * 32767.0)))
        frames += pack(*vals)
    with wave.open(path, "wb") as w:
        w.setnchannels(nch)
        w.setsampwidth(2)
        w.setframerate(sr)
        w.writeframes(bytes(frames))


def midi_hz(m):
    return 440.0 * 2.0 ** ((m - 69) / 12.0)


_NOTE = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def note_midi(name):
    """'C4' -> 60, 'F#5' -> 78, 'Bb3' -> 58."""
    base = _NOTE[name[0]]
    i = 1
    while i < len(name) and name[i] in "#b":
        base += 1 if name[i] == "#" else -1
        i += 1
    return base + 12 * (int(name[i:]) + 1)
