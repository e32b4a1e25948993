"""Sound effects: every clip is a small recipe over synth.py.

usage: effects.py WORKDIR
Writes WORKDIR/<name>.wav (mono, 16-bit, 44.1 kHz) and WORKDIR/effects.list,
one "name kind once|loop ogg|wav" line per clip, in the order below.

Peaks stay low on purpose: the game is for small children and sits under
music and voices. One-shots get short fades at both ends; loops are built
periodic (see synth.py) so they repeat without a click.
"""

import math
import multiprocessing
import os
import sys
import zlib

from synth import (SR, TAU, Rng, add, biquad, circular, env_bell, env_exp,
                   env_lin, fade_edges, gain, hp1, lp1, midi_hz, mix_into, mul,
                   n_of, noise, normalize, note_midi, saturate, smooth_lfo,
                   sweep, tone, trim_tail, twice, write_wav, zeros)

CLIPS = []
PCM = set()


def clip(name, loop=False, peak=-6.0, rms=None, pcm=False):
    """Registers a recipe. One-shots are set by their peak; loops, which
    sound for seconds, by their RMS level (peak kept under -3 dBFS).
    pcm: ship as WAV, for steady tonal loops, where even fine Vorbis coding
    noise would tick where the end meets the start."""
    def deco(fn):
        CLIPS.append((name, loop, peak if rms is None else ("rms", rms), fn))
        if pcm:
            PCM.add(name)
        return fn
    return deco


# ---------------------------------------------------------------- pieces

def blip(dur, f0, f1, tau, attack=0.002, harm=(), curve="exp"):
    """Pitched blip: a sine gliding f0 -> f1 under an exponential decay."""
    n = n_of(dur)
    fr = sweep(n, f0, f1, curve)
    x = tone(n, fr)
    for ratio, amp in harm:
        x = add(x, gain(tone(n, [f * ratio for f in fr]), amp))
    return mul(x, env_exp(n, attack, tau))


def burst(rng, dur, attack, tau, kind="bp", f=1000.0, q=0.7):
    """Filtered noise under an exponential decay."""
    n = n_of(dur)
    x = biquad(noise(n, rng), kind, f, q)
    return mul(x, env_exp(n, attack, tau))


def bell(freq, dur, parts, attack=0.001):
    """Sum of decaying partials: (ratio to freq, amplitude, decay time)."""
    n = n_of(dur)
    out = zeros(n)
    for ratio, amp, tau in parts:
        f = freq * ratio
        if f >= SR * 0.45:
            continue
        mix_into(out, mul(tone(n, f), env_exp(n, attack, tau)), 0, amp)
    return out


SOFT_BELL = [(1.0, 1.0, 0.9), (2.0, 0.35, 0.45), (3.0, 0.12, 0.25), (4.2, 0.06, 0.12)]
GLASS = [(1.0, 1.0, 0.5), (2.76, 0.3, 0.25), (5.4, 0.12, 0.1), (8.93, 0.05, 0.05)]


def place(buf, x, at_sec, g=1.0, wrap=False):
    return mix_into(buf, x, n_of(at_sec), g, wrap)


def tick(rng, f=2500.0, tau=0.004, q=1.5):
    return burst(rng, tau * 8 + 0.004, 0.0005, tau, "bp", f, q)


# ---------------------------------------------------------------- buttons and ui

@clip("button_click", peak=-8.0)
def button_click(rng):
    out = zeros(n_of(0.11))
    place(out, blip(0.1, 620, 940, 0.028, harm=[(2.0, 0.15)]), 0.0)
    place(out, tick(rng, 3200, 0.002), 0.0, 0.25)
    return out


@clip("click", peak=-9.0)
def click(rng):
    out = zeros(n_of(0.07))
    place(out, tick(rng, 2800, 0.003, 2.0), 0.0)
    place(out, blip(0.05, 1900, 1700, 0.008), 0.0, 0.4)
    return out


@clip("tap", peak=-8.0)
def tap(rng):
    out = zeros(n_of(0.16))
    place(out, blip(0.15, 200, 120, 0.03), 0.0)
    place(out, burst(rng, 0.05, 0.0005, 0.006, "bp", 1300, 1.2), 0.0, 0.5)
    return out


@clip("pop", peak=-7.0)
def pop(rng):
    out = zeros(n_of(0.13))
    place(out, blip(0.12, 260, 900, 0.028, harm=[(2.0, 0.1)]), 0.0)
    place(out, tick(rng, 1800, 0.002), 0.004, 0.2)
    return out


@clip("emoji_pop", peak=-7.0)
def emoji_pop(rng):
    out = zeros(n_of(0.26))
    place(out, blip(0.2, 380, 1150, 0.045, harm=[(2.0, 0.12)]), 0.0)
    place(out, blip(0.12, 2300, 2600, 0.035), 0.035, 0.25)
    return out


@clip("whoosh", peak=-9.0)
def whoosh(rng):
    n = n_of(0.5)
    fr = [500 + 1700 * math.sin(math.pi * i / n) ** 2 for i in range(n)]
    x = biquad(noise(n, rng), "bp", fr, 1.8)
    x = lp1(x, 4000)
    return mul(x, env_bell(n, 0.45))


@clip("drag", peak=-11.0)
def drag(rng):
    n = n_of(0.3)
    x = biquad(noise(n, rng), "bp", sweep(n, 800, 1800), 1.4)
    return mul(x, env_bell(n, 0.35))


@clip("star_twinkle", peak=-9.0)
def star_twinkle(rng):
    n = n_of(0.9)
    out = zeros(n)
    for k, (m, at) in enumerate([(88, 0.0), (95, 0.06), (100, 0.12), (95, 0.2)]):
        b = bell(midi_hz(m), 0.6, GLASS)
        trem = [0.75 + 0.25 * math.sin(TAU * 11 * i / SR + k) for i in range(len(b))]
        place(out, mul(b, trem), at, 0.5 if k else 0.7)
    sparkle = burst(rng, 0.5, 0.01, 0.12, "hp", 7000, 0.7)
    place(out, sparkle, 0.02, 0.08)
    return trim_tail(out)


@clip("unlock", peak=-7.0)
def unlock(rng):
    out = zeros(n_of(1.0))
    place(out, tick(rng, 2200, 0.004), 0.0, 0.6)
    place(out, tick(rng, 1600, 0.006), 0.07, 0.8)
    place(out, bell(midi_hz(note_midi("G5")), 0.6, SOFT_BELL), 0.16, 0.5)
    place(out, bell(midi_hz(note_midi("C6")), 0.8, SOFT_BELL), 0.3, 0.6)
    return out


# ---------------------------------------------------------------- egg

@clip("knock", peak=-7.0)
def knock(rng):
    out = zeros(n_of(0.16))
    place(out, burst(rng, 0.1, 0.0005, 0.012, "bp", 1500, 5.0), 0.0, 1.0)
    place(out, blip(0.14, 900, 820, 0.018), 0.0, 0.35)
    place(out, blip(0.14, 360, 330, 0.028), 0.0, 0.3)
    return out


@clip("egg_crack", peak=-7.0)
def egg_crack(rng):
    out = zeros(n_of(0.32))
    place(out, knock(rng), 0.0, 0.6)
    t = 0.02
    for k in range(9):
        t += rng.uniform(0.008, 0.03)
        c = burst(rng, 0.02, 0.0003, rng.uniform(0.0015, 0.004), "bp",
                  rng.uniform(2000, 4200), 1.5)
        place(out, c, t, rng.uniform(0.25, 0.8) * (1.0 - k / 12.0))
    return out


@clip("egg_break", peak=-6.0)
def egg_break(rng):
    n = n_of(0.65)
    out = zeros(n)
    for k in range(4):
        c = burst(rng, 0.02, 0.0003, 0.003, "bp", rng.uniform(2200, 3800), 1.5)
        place(out, c, k * 0.012, 0.5)
    m = n_of(0.35)
    wet = mul(biquad(noise(m, rng), "lp", sweep(m, 2600, 350), 0.9),
              env_exp(m, 0.006, 0.09))
    place(out, wet, 0.04, 0.9)
    place(out, blip(0.2, 320, 120, 0.06), 0.06, 0.8)
    place(out, blip(0.08, 700, 1300, 0.02), 0.3, 0.25)
    place(out, blip(0.08, 850, 1500, 0.018), 0.4, 0.18)
    return out


# ---------------------------------------------------------------- dry ingredients

@clip("sugar_pour", loop=True, rms=-27.0)
def sugar_pour(rng):
    n = n_of(2.0)
    grains = zeros(n)
    dens = [0.7 + 0.3 * v for v in smooth_lfo(n, rng, 4)]
    for i in range(n):
        if rng.uniform() < 0.05 * dens[i]:
            grains[i] = rng.uniform(-1, 1) * rng.uniform() ** 2
    hiss = gain(noise(n, rng), 0.06)
    src = add(grains, hiss)
    return circular(src, lambda x: biquad(biquad(x, "bp", 4200, 0.9), "lp", 7000))


@clip("flour_sift", loop=True, rms=-29.0)
def flour_sift(rng):
    n = n_of(2.0)
    shakes = 8  # the sieve shakes at 4 Hz
    shh = noise(n, rng)
    amp = [0.55 + 0.45 * math.sin(math.pi * shakes * i / n) ** 2 for i in range(n)]
    src = mul(shh, amp)
    for k in range(shakes):
        place(src, tick(rng, 1800, 0.006, 1.0), k * 2.0 / shakes, 0.4, wrap=True)
    return circular(src, lambda x: biquad(biquad(x, "bp", 3200, 0.6), "lp", 6000))


# ---------------------------------------------------------------- mixing

@clip("whisk", loop=True, rms=-26.0)
def whisk(rng):
    n = n_of(2.4)
    out = zeros(n)
    stroke = n_of(0.3)  # one sweep of the whisk each way
    for k in range(8):
        up = k % 2 == 0
        fr = sweep(stroke, 1400, 3400) if up else sweep(stroke, 3200, 1300)
        sw = biquad(noise(stroke, rng), "bp", fr, 1.2)
        sw = mul(sw, env_bell(stroke, 0.4))
        mix_into(out, sw, k * stroke, 1.0, wrap=True)
        wet = mul(lp1(noise(stroke, rng), 500), env_bell(stroke, 0.6))
        mix_into(out, wet, k * stroke + stroke // 3, 1.2, wrap=True)
        if k % 2 == 1:
            mix_into(out, bell(rng.uniform(4200, 5600), 0.08,
                               [(1.0, 1.0, 0.012)]), k * stroke, 0.08, wrap=True)
    return circular(out, lambda x: biquad(hp1(x, 120), "lp", 6500))


@clip("mixer_hum", loop=True, rms=-26.0, pcm=True)
def mixer_hum(rng):
    n = n_of(2.0)
    wob = [1.0 + 0.004 * math.sin(TAU * 2 * i / n) for i in range(n)]
    motor = zeros(n)
    for h in range(1, 13):
        f = 150.0 * h
        motor = add(motor, gain(tone(n, [f * w for w in wob]), 0.9 / h))
    whine = gain(tone(n, [1200.0 * w for w in wob]), 0.06)
    beat = [0.6 + 0.4 * math.sin(TAU * 20 * i / n) ** 2 for i in range(n)]
    batter = mul(noise(n, rng), beat)
    src = add(gain(motor, 0.5), whine)
    src = saturate(src, 1.2)
    return add(circular(src, lambda x: lp1(lp1(x, 2200), 3500)),
               circular(batter, lambda x: gain(biquad(x, "bp", 800, 0.8), 0.35)))


# ---------------------------------------------------------------- liquids

def _bubbles(buf, rng, count, fmin, fmax, dmin, dmax, g):
    for _ in range(count):
        f = rng.uniform(fmin, fmax)
        d = rng.uniform(dmin, dmax)
        b = blip(d, f, f * rng.uniform(1.4, 2.2), d * 0.35, attack=0.003)
        place(buf, b, rng.uniform(0, len(buf) / SR), g * rng.uniform(0.4, 1.0),
              wrap=True)


@clip("pour", loop=True, rms=-26.0)
def pour(rng):
    n = n_of(2.0)
    flutter = [0.75 + v for v in smooth_lfo(n, rng, 9, 0.25)]
    stream = mul(noise(n, rng), flutter)
    bub = zeros(n)
    _bubbles(bub, rng, 50, 500, 1500, 0.02, 0.05, 0.5)
    a = circular(stream, lambda x: lp1(biquad(x, "bp", 900, 0.6), 2500))
    b = circular(bub, lambda x: lp1(x, 5000))
    return add(a, b)


@clip("pour_thick", loop=True, rms=-26.0)
def pour_thick(rng):
    n = n_of(2.0)
    bed = mul(noise(n, rng), [0.8 + v for v in smooth_lfo(n, rng, 5, 0.2)])
    glug = zeros(n)
    _bubbles(glug, rng, 16, 140, 380, 0.06, 0.11, 1.0)
    a = circular(bed, lambda x: gain(lp1(lp1(x, 450), 900), 2.0))
    return add(a, circular(glug, lambda x: lp1(x, 2000)))


@clip("splash", peak=-7.0)
def splash(rng):
    n = n_of(0.75)
    m = n_of(0.5)
    out = zeros(n)
    body = mul(biquad(noise(m, rng), "lp", sweep(m, 6000, 700), 0.8),
               env_exp(m, 0.003, 0.11))
    place(out, body, 0.0)
    place(out, blip(0.15, 180, 90, 0.05), 0.0, 0.5)
    for _ in range(10):
        f = rng.uniform(1000, 3000)
        place(out, blip(0.05, f, f * 1.6, 0.012), rng.uniform(0.08, 0.55),
              rng.uniform(0.08, 0.2))
    return out


@clip("strawberry_plop", peak=-7.0)
def strawberry_plop(rng):
    out = zeros(n_of(0.28))
    place(out, blip(0.2, 230, 140, 0.04), 0.0)
    place(out, blip(0.12, 340, 720, 0.03), 0.012, 0.6)
    place(out, burst(rng, 0.06, 0.001, 0.01, "lp", 1500), 0.0, 0.3)
    return out


@clip("munch", loop=True, rms=-28.0)
def munch(rng):
    n = n_of(1.6)
    out = zeros(n)
    for k in range(2):
        m = n_of(0.16)
        crunch = zeros(m)
        for i in range(m):
            if rng.uniform() < 0.08:
                crunch[i] = rng.uniform(-1, 1)
        crunch = mul(crunch, env_exp(m, 0.005, 0.05))
        place(out, crunch, 0.1 + k * 0.8, 1.0, wrap=True)
        place(out, blip(0.2, 140, 110, 0.06), 0.1 + k * 0.8, 0.25, wrap=True)
    return circular(out, lambda x: lp1(biquad(x, "bp", 1600, 0.7), 4000))


# ---------------------------------------------------------------- oven

@clip("oven_hum", loop=True, rms=-30.0, pcm=True)
def oven_hum(rng):
    n = n_of(3.0)
    hum = add(tone(n, 120.0), gain(tone(n, 240.0), 0.5), gain(tone(n, 360.0), 0.2))
    fan = mul(noise(n, rng), [0.8 + 0.2 * math.sin(TAU * 6 * i / n) for i in range(n)])
    fan = circular(fan, lambda x: lp1(lp1(x, 700), 1400))
    return add(gain(hum, 0.35), gain(fan, 2.2), gain(tone(n, 1000.0), 0.01))


@clip("oven_ding", peak=-6.0)
def oven_ding(rng):
    f = midi_hz(note_midi("E6"))
    a = bell(f, 1.8, GLASS)
    b = bell(f * 1.0025, 1.8, GLASS)  # the slight beat makes it shimmer
    return trim_tail(add(a, gain(b, 0.6)), -60.0, 0.02)


@clip("door_open", peak=-9.0)
def door_open(rng):
    n = n_of(0.55)
    out = zeros(n)
    place(out, tick(rng, 1800, 0.004), 0.0, 0.7)
    place(out, tick(rng, 1300, 0.005), 0.035, 0.5)
    m = n_of(0.45)
    air = mul(biquad(noise(m, rng), "bp", sweep(m, 300, 900), 0.8), env_bell(m, 0.3))
    place(out, air, 0.06, 0.8)
    return out


@clip("door_close", peak=-7.0)
def door_close(rng):
    n = n_of(0.5)
    out = zeros(n)
    m = n_of(0.18)
    air = mul(biquad(noise(m, rng), "bp", sweep(m, 900, 400), 0.8), env_bell(m, 0.7))
    place(out, air, 0.0, 0.5)
    place(out, blip(0.3, 110, 75, 0.06), 0.17)
    place(out, burst(rng, 0.15, 0.001, 0.03, "lp", 900), 0.17, 0.6)
    place(out, tick(rng, 2000, 0.004), 0.19, 0.4)
    return out


@clip("knob_click", peak=-9.0)
def knob_click(rng):
    out = zeros(n_of(0.2))
    for k, g in enumerate((0.6, 0.7, 1.0)):
        place(out, tick(rng, 2600 - 300 * k, 0.004, 1.8), k * 0.05, g)
        place(out, blip(0.03, 1500, 1400, 0.006), k * 0.05, 0.2 * g)
    return out


# ---------------------------------------------------------------- stove and caramel

@clip("stove_fire", loop=True, rms=-30.0)
def stove_fire(rng):
    n = n_of(3.0)
    flick = [0.75 + v for v in smooth_lfo(n, rng, 12, 0.25, 6)]
    src = mul(noise(n, rng), flick)
    roar = circular(src, lambda x: gain(lp1(lp1(x, 380), 600), 2.5))
    hiss = circular(noise(n, rng), lambda x: gain(biquad(x, "bp", 1600, 0.7), 0.12))
    return add(roar, hiss)


@clip("sizzle", loop=True, rms=-28.0)
def sizzle(rng):
    n = n_of(3.0)
    hiss = circular(mul(noise(n, rng), [0.8 + v for v in smooth_lfo(n, rng, 8, 0.2)]),
                    lambda x: gain(hp1(biquad(x, "lp", 8000), 3000), 0.6))
    crack = zeros(n)
    for _ in range(180):
        c = burst(rng, 0.01, 0.0002, rng.uniform(0.0008, 0.002), "hp", 2500, 0.7)
        place(crack, c, rng.uniform(0, 3.0), rng.uniform() ** 3, wrap=True)
    return add(hiss, crack)


@clip("caramel_bubbling", loop=True, rms=-27.0)
def caramel_bubbling(rng):
    n = n_of(3.0)
    out = zeros(n)
    _bubbles(out, rng, 30, 150, 450, 0.04, 0.09, 1.0)
    for _ in range(30):
        place(out, tick(rng, rng.uniform(700, 1400), 0.003, 1.0), rng.uniform(0, 3.0),
              0.15, wrap=True)
    bed = circular(noise(n, rng), lambda x: gain(lp1(lp1(x, 300), 500), 1.5))
    return add(circular(out, lambda x: lp1(x, 3000)), bed)


@clip("stirring", loop=True, rms=-28.0)
def stirring(rng):
    n = n_of(2.0)
    circle = [math.sin(TAU * 2 * i / n) for i in range(n)]  # two turns a loop
    fr = [1250 + 400 * c for c in circle]
    amp = [0.55 + 0.45 * c * c for c in circle]
    scrape = circular(mul(noise(n, rng), amp), lambda x: biquad(x, "bp", twice(fr), 1.3))
    gloop = zeros(n)
    _bubbles(gloop, rng, 6, 180, 350, 0.07, 0.12, 0.5)
    return add(scrape, circular(gloop, lambda x: lp1(x, 1500)))


@clip("butter_drop", peak=-7.0)
def butter_drop(rng):
    n = n_of(0.7)
    out = zeros(n)
    place(out, blip(0.2, 200, 90, 0.05), 0.0)
    place(out, burst(rng, 0.1, 0.002, 0.02, "lp", 1200), 0.0, 0.5)
    m = n_of(0.6)
    tail = mul(hp1(noise(m, rng), 3000), env_lin(m, [(0, 0), (0.05, 0.25), (0.6, 0)]))
    place(out, tail, 0.05, 0.4)
    return out


# ---------------------------------------------------------------- knives, fruit, blender

def _chop(rng, base):
    out = zeros(n_of(0.3))
    place(out, blip(0.25, base, base * 0.7, 0.04), 0.0)
    place(out, burst(rng, 0.05, 0.0005, 0.006, "bp", 2600, 1.5), 0.0, 0.6)
    place(out, burst(rng, 0.12, 0.002, 0.025, "lp", 1100), 0.005, 0.45)
    return out


@clip("knife_chop", peak=-6.0)
def knife_chop(rng):
    return _chop(rng, 165)


@clip("knife_chop_2", peak=-6.0)
def knife_chop_2(rng):
    return _chop(rng, 190)


@clip("knife_spread", loop=True, rms=-29.0)
def knife_spread(rng):
    n = n_of(2.0)
    stroke = n // 4
    amp = zeros(n)
    for k in range(4):
        mix_into(amp, env_bell(stroke, 0.5), k * stroke)
    src = mul(noise(n, rng), [0.25 + 0.75 * a for a in amp])
    fr = [600 + 300 * a for a in amp]
    return circular(src, lambda x: lp1(biquad(x, "bp", twice(fr), 0.8), 1800))


@clip("cream_squeeze", loop=True, rms=-29.0)
def cream_squeeze(rng):
    n = n_of(2.0)
    wob = smooth_lfo(n, rng, 6, 1.0)
    src = mul(noise(n, rng), [0.7 + 0.3 * w for w in wob])
    fr = [520 + 150 * w for w in wob]
    pff = zeros(n)
    for _ in range(5):
        place(pff, burst(rng, 0.08, 0.004, 0.02, "bp", 1400, 1.0), rng.uniform(0, 2.0),
              0.5, wrap=True)
    return add(circular(src, lambda x: biquad(x, "bp", twice(fr), 1.5)), pff)


@clip("cream_dab", peak=-8.0)
def cream_dab(rng):
    m = n_of(0.22)
    sq = mul(biquad(noise(m, rng), "bp", sweep(m, 600, 260), 2.0), env_exp(m, 0.01, 0.05))
    return add(sq, gain(blip(0.22, 300, 210, 0.05), 0.4))


@clip("blender", loop=True, rms=-25.0, pcm=True)
def blender(rng):
    n = n_of(2.0)
    wob = [1.0 + 0.006 * math.sin(TAU * 3 * i / n) for i in range(n)]
    motor = zeros(n)
    for h in range(1, 16):
        motor = add(motor, gain(tone(n, [220.0 * h * w for w in wob]), 1.0 / h))
    motor = saturate(gain(motor, 0.5), 1.5)
    churn = mul(noise(n, rng), [0.6 + v for v in smooth_lfo(n, rng, 12, 0.4, 6)])
    return add(circular(motor, lambda x: lp1(lp1(x, 2500), 4000)),
               circular(churn, lambda x: gain(biquad(x, "bp", 700, 0.7), 0.5)))


# ---------------------------------------------------------------- dough and cake

@clip("rolling_pin", loop=True, rms=-28.0)
def rolling_pin(rng):
    n = n_of(2.4)
    stroke = n // 2  # forward and back
    amp = zeros(n)
    for k in range(2):
        mix_into(amp, env_bell(stroke, 0.5), k * stroke)
    src = mul(noise(n, rng), [0.3 + 0.7 * a for a in amp])
    rumble = circular(src, lambda x: gain(lp1(lp1(x, 260), 400), 2.5))
    wood = circular(src, lambda x: gain(biquad(x, "bp", 650, 1.2), 0.35))
    return add(rumble, wood)


@clip("fondant_cut", peak=-8.0)
def fondant_cut(rng):
    n = n_of(0.8)
    out = zeros(n)
    m = n_of(0.5)
    press = mul(biquad(noise(m, rng), "bp", sweep(m, 700, 350), 1.2), env_bell(m, 0.6))
    place(out, press, 0.0, 0.8)
    place(out, blip(0.2, 180, 130, 0.04), 0.48, 0.7)
    place(out, burst(rng, 0.05, 0.0005, 0.006, "bp", 2200, 1.5), 0.48, 0.3)
    return out


@clip("cake_cut", loop=True, rms=-29.0)
def cake_cut(rng):
    n = n_of(2.0)
    stroke = n // 4
    out = zeros(n)
    for k in range(4):
        f = 1700 if k % 2 == 0 else 1400
        s = mul(biquad(noise(stroke, rng), "bp", f, 1.0), env_bell(stroke, 0.5))
        mix_into(out, s, k * stroke, 1.0, wrap=True)
    for _ in range(12):
        place(out, tick(rng, rng.uniform(2500, 4000), 0.002), rng.uniform(0, 2.0),
              0.3, wrap=True)
    return circular(out, lambda x: lp1(x, 5000))


# ---------------------------------------------------------------- decorating

@clip("sprinkle", peak=-10.0)
def sprinkle(rng):
    n = n_of(1.0)
    out = zeros(n)
    for k in range(45):
        t = 0.8 * (rng.uniform() ** 1.6)
        f = rng.uniform(3000, 7000)
        place(out, bell(f, 0.08, [(1.0, 1.0, rng.uniform(0.008, 0.02))]), t,
              rng.uniform(0.2, 1.0))
    rattle = mul(hp1(noise(n, rng), 4000), env_lin(n, [(0, 0), (0.03, 0.15), (0.8, 0.0)]))
    return add(out, rattle)


@clip("topping_drop", peak=-8.0)
def topping_drop(rng):
    out = zeros(n_of(0.36))
    place(out, blip(0.2, 620, 410, 0.04, harm=[(2.0, 0.2)]), 0.0)
    place(out, blip(0.15, 560, 440, 0.03, harm=[(2.0, 0.2)]), 0.13, 0.35)
    place(out, burst(rng, 0.04, 0.0005, 0.005, "lp", 2000), 0.0, 0.3)
    return out


@clip("ball_bounce", peak=-8.0)
def ball_bounce(rng):
    n = n_of(0.38)
    vib = [330 * (1 - 0.25 * i / n) * (1 + 0.06 * math.sin(TAU * 16 * i / SR)
                                       * math.exp(-i / (0.15 * SR))) for i in range(n)]
    body = mul(tone(n, vib), env_exp(n, 0.003, 0.11))
    return add(body, gain(tick(rng, 900, 0.004, 1.0), 0.2))


# ---------------------------------------------------------------- packing and the end

@clip("box_open", peak=-9.0)
def box_open(rng):
    n = n_of(0.42)
    out = zeros(n)
    m = n_of(0.35)
    lift = mul(biquad(noise(m, rng), "bp", sweep(m, 500, 1600), 1.0), env_bell(m, 0.3))
    place(out, lift, 0.0, 0.9)
    place(out, blip(0.1, 240, 200, 0.02), 0.0, 0.4)
    return out


@clip("box_close", peak=-7.0)
def box_close(rng):
    n = n_of(0.45)
    out = zeros(n)
    m = n_of(0.1)
    rustle = mul(biquad(noise(m, rng), "hp", 2500, 0.7), env_bell(m, 0.7))
    place(out, rustle, 0.0, 0.3)
    place(out, blip(0.3, 115, 70, 0.05), 0.09)
    place(out, burst(rng, 0.2, 0.001, 0.04, "lp", 1500), 0.09, 0.6)
    return out


@clip("ribbon", peak=-9.0)
def ribbon(rng):
    n = n_of(0.65)
    m = n_of(0.55)
    glide = sweep(m, midi_hz(84), midi_hz(91))
    sing = mul(tone(m, [f * (1 + 0.01 * math.sin(TAU * 9 * i / SR)) for i, f in
                        enumerate(glide)]), env_lin(m, [(0, 0), (0.08, 1), (0.55, 0)]))
    satin = mul(biquad(noise(m, rng), "bp", sweep(m, 1500, 3500), 1.5), env_bell(m, 0.4))
    out = zeros(n)
    place(out, sing, 0.0, 0.35)
    place(out, satin, 0.0, 0.8)
    return out


@clip("card", peak=-10.0)
def card(rng):
    n = n_of(0.25)
    out = zeros(n)
    m = n_of(0.16)
    swish = mul(biquad(noise(m, rng), "bp", sweep(m, 1500, 3500), 1.2), env_bell(m, 0.6))
    place(out, swish, 0.0, 0.7)
    place(out, tick(rng, 3000, 0.003, 1.5), 0.1, 0.8)
    return out


@clip("gift_ready", peak=-7.0)
def gift_ready(rng):
    out = zeros(n_of(1.4))
    for k, m in enumerate(("C6", "E6", "G6", "C7")):
        place(out, bell(midi_hz(note_midi(m)), 0.9, SOFT_BELL), k * 0.07, 0.6)
    place(out, star_twinkle(rng), 0.28, 0.5)
    return trim_tail(out)


@clip("success_chime", peak=-6.0)
def success_chime(rng):
    out = zeros(n_of(1.8))
    for k, m in enumerate(("C5", "E5", "G5")):
        place(out, bell(midi_hz(note_midi(m)), 0.6, SOFT_BELL), k * 0.11, 0.7)
    for m in ("C6", "E6", "G6"):
        place(out, bell(midi_hz(note_midi(m)), 1.4, SOFT_BELL), 0.33, 0.45)
    return trim_tail(out)


@clip("level_complete", peak=-5.0)
def level_complete(rng):
    out = zeros(n_of(2.8))
    tri = 0.13
    for k, m in enumerate(("G5", "G5", "G5")):
        place(out, bell(midi_hz(note_midi(m)), 0.3, SOFT_BELL), k * tri, 0.6)
    place(out, bell(midi_hz(note_midi("C6")), 1.2, SOFT_BELL), 3 * tri, 0.8)
    for k, m in enumerate(("C4", "G4", "C5", "E5", "G5")):
        place(out, bell(midi_hz(note_midi(m)), 2.2, SOFT_BELL), 3 * tri + 0.02 * k, 0.35)
    place(out, star_twinkle(rng), 0.6, 0.35)
    return trim_tail(out)


@clip("confetti", peak=-6.0)
def confetti(rng):
    n = n_of(1.4)
    out = zeros(n)
    place(out, burst(rng, 0.1, 0.0005, 0.012, "lp", 3000), 0.0, 1.0)
    place(out, blip(0.15, 140, 80, 0.03), 0.0, 0.7)
    for _ in range(160):
        t = 0.04 + 1.1 * rng.uniform() ** 1.8
        c = burst(rng, 0.012, 0.0003, rng.uniform(0.001, 0.003), "bp",
                  rng.uniform(2500, 6000), 1.2)
        place(out, c, t, rng.uniform(0.05, 0.35))
    return out


@clip("fruit_slice", peak=-8.0)
def fruit_slice(rng):
    # the blade through a ripe berry: a short wet squish, no knock of the board
    out = zeros(n_of(0.26))
    m = n_of(0.16)
    squish = mul(biquad(noise(m, rng), "bp", sweep(m, 2400, 900), 1.1), env_bell(m, 0.35))
    place(out, squish, 0.0, 0.8)
    place(out, blip(0.12, 420, 260, 0.03), 0.02, 0.35)
    return out


@clip("hello_chime", peak=-9.0)
def hello_chime(rng):
    # the launch: a soft rising hello on three bells, gone in about a second
    out = zeros(n_of(1.3))
    for k, m in enumerate(("G5", "C6", "E6")):
        place(out, bell(midi_hz(note_midi(m)), 0.9, SOFT_BELL), k * 0.14, 0.55)
    place(out, star_twinkle(rng), 0.42, 0.3)
    return trim_tail(out)


# ---------------------------------------------------------------- driver

def _render(item):
    name, loop, peak, fn, work = item
    rng = Rng(zlib.crc32(name.encode()))
    x = fn(rng)
    # every clip: no rumble below 40 Hz, nothing sharp above 10 kHz
    tidy = lambda v: biquad(biquad(v, "hp", 40, 0.7), "lp", 10000, 0.7)
    x = circular(x, tidy) if loop else tidy(x + zeros(n_of(0.01)))
    if not loop:
        # 4 ms of silence first: Vorbis smears a sharp attack a few ms
        # backwards, and it should land on silence, not on the first sample
        x = zeros(n_of(0.004)) + fade_edges(x, 0.002, 0.012)
    if isinstance(peak, tuple):
        r = math.sqrt(sum(v * v for v in x) / len(x))
        g = 10 ** (peak[1] / 20.0) / r
        g = min(g, 10 ** (-3.0 / 20.0) / max(abs(v) for v in x))
        x = gain(x, g)
    else:
        x = normalize(x, peak)
    write_wav(os.path.join(work, name + ".wav"), [x])
    return name


def main():
    work = sys.argv[1]
    names = [c[0] for c in CLIPS]
    if len(set(names)) != len(names):
        raise SystemExit("effects.py: duplicate clip names")
    jobs = [(n, l, p, f, work) for n, l, p, f in CLIPS]
    with multiprocessing.Pool(min(8, os.cpu_count() or 1)) as pool:
        pool.map(_render, jobs)
    with open(os.path.join(work, "effects.list"), "w") as f:
        for name, loop, _, _ in CLIPS:
            f.write("%s effect %s %s\n" % (name, "loop" if loop else "once",
                                            "wav" if name in PCM else "ogg"))


if __name__ == "__main__":
    main()
