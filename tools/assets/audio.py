"""Synthesised sound effects and the background music loop, written as 16-bit
mono PCM WAV (the audio player recognises WAV by its header, whatever the
file's extension). Everything is computed from fixed seeds, so the bytes are
the same on every run."""

import io
import math
import random
import struct
import wave

TAU = 2 * math.pi


def _note(midi):
    return 440.0 * 2 ** ((midi - 69) / 12)


def _env(t, attack, decay, total):
    if t < attack:
        return t / attack
    rest = total - attack
    if rest <= 0:
        return 1.0
    x = (t - attack) / rest
    return max(0.0, (1 - x)) ** decay


def _tone(buf, rate, start, dur, freq, amp, kind="sine", attack=0.005, decay=2.0, glide=None, wrap=False):
    """Adds one note into buf (a list of floats) from start seconds for dur seconds."""
    n = int(dur * rate)
    s0 = int(start * rate)
    phase = 0.0
    length = len(buf)
    for i in range(n):
        t = i / rate
        fr = freq if glide is None else freq + (glide - freq) * (i / n)
        phase += TAU * fr / rate
        if kind == "sine":
            v = math.sin(phase)
        elif kind == "tri":
            x = (phase / TAU) % 1.0
            v = 4 * abs(x - 0.5) - 1
        elif kind == "square":
            v = 0.6 if math.sin(phase) >= 0 else -0.6
        else:
            v = math.sin(phase) + 0.3 * math.sin(2 * phase) + 0.12 * math.sin(3 * phase)
        idx = s0 + i
        if wrap:
            idx %= length
        elif idx >= length:
            break
        buf[idx] += v * amp * _env(t, attack, decay, dur)


def _noise(buf, rate, start, dur, amp, seed, lowpass=0.2, decay=2.0, attack=0.005, swell=False):
    rnd = random.Random(seed)
    n = int(dur * rate)
    s0 = int(start * rate)
    y = 0.0
    for i in range(n):
        t = i / rate
        y += lowpass * (rnd.uniform(-1, 1) - y)
        if swell:
            e = math.sin(math.pi * t / dur) ** 1.5
        else:
            e = _env(t, attack, decay, dur)
        idx = s0 + i
        if idx >= len(buf):
            break
        buf[idx] += y * amp * e


def _pcm(buf, rate):
    peak = max(1e-9, max(abs(v) for v in buf))
    k = 0.89 / peak if peak > 0.89 else 1.0
    frames = b"".join(struct.pack("<h", int(max(-1.0, min(1.0, v * k)) * 32767)) for v in buf)
    out = io.BytesIO()
    with wave.open(out, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(frames)
    return out.getvalue()


def effect(recipe, rate):
    if recipe == "touch":
        buf = [0.0] * int(0.14 * rate)
        _tone(buf, rate, 0, 0.12, 620, 0.7, glide=380, decay=2.5)
        _tone(buf, rate, 0, 0.06, 1240, 0.15, decay=3)
    elif recipe == "move":
        buf = [0.0] * int(0.22 * rate)
        _noise(buf, rate, 0, 0.2, 0.9, 21, lowpass=0.12, swell=True)
        _tone(buf, rate, 0, 0.18, 300, 0.2, glide=520, decay=1.5)
    elif recipe == "clear":
        buf = [0.0] * int(0.45 * rate)
        _tone(buf, rate, 0, 0.05, 180, 0.5, glide=90, decay=2)
        _tone(buf, rate, 0.02, 0.35, _note(84), 0.45, kind="bell", decay=2.5)
        _tone(buf, rate, 0.08, 0.35, _note(91), 0.35, kind="bell", decay=2.5)
    elif recipe == "clear_more":
        buf = [0.0] * int(0.8 * rate)
        for i, m in enumerate((72, 76, 79, 84, 88)):
            _tone(buf, rate, i * 0.07, 0.4, _note(m), 0.35, kind="bell", decay=2.2)
        _noise(buf, rate, 0, 0.3, 0.15, 33, lowpass=0.5, decay=3)
    elif recipe == "down":
        buf = [0.0] * int(0.3 * rate)
        _tone(buf, rate, 0, 0.22, 420, 0.6, glide=160, decay=2)
        _tone(buf, rate, 0.1, 0.15, 200, 0.4, glide=110, decay=2.5)
    elif recipe == "wash":
        buf = [0.0] * int(2.2 * rate)
        _noise(buf, rate, 0, 2.2, 0.9, 45, lowpass=0.06, swell=True)
        _noise(buf, rate, 0.3, 1.6, 0.35, 46, lowpass=0.3, swell=True)
        for i in range(6):
            _tone(buf, rate, 0.2 + i * 0.28, 0.2, 500 + 90 * i, 0.12, glide=900 + 60 * i, decay=2)
    elif recipe == "timeup":
        buf = [0.0] * int(1.0 * rate)
        for i, m in enumerate((84, 84, 79)):
            _tone(buf, rate, i * 0.22, 0.5 if i < 2 else 0.7, _note(m), 0.45, kind="bell", decay=2.2)
    else:
        raise ValueError(recipe)
    return _pcm(buf, rate)


def music(seconds, rate):
    """An 8-second loop at 120 beats per minute; note tails wrap round so the
    loop joins without a click."""
    n = int(seconds * rate)
    buf = [0.0] * n
    beat = 0.5
    chords = [(60, 64, 67), (57, 60, 64), (53, 57, 60), (55, 59, 62)]
    melody = [72, 74, 76, 79, 76, 74, 72, 67, 69, 72, 74, 72, 69, 67, 65, 67,
              65, 69, 72, 74, 72, 69, 65, 64, 67, 71, 74, 72, 71, 67, 62, 67]
    for bar, chord in enumerate(chords):
        t0 = bar * 4 * beat
        _tone(buf, rate, t0, 4 * beat * 0.98, _note(chord[0] - 24), 0.32, kind="tri", attack=0.01, decay=1.2,
              wrap=True)
        for b in range(4):
            for k, m in enumerate(chord):
                _tone(buf, rate, t0 + b * beat + 0.25 + k * 0.01, 0.22, _note(m), 0.07, kind="tri", decay=2,
                      wrap=True)
    for i, m in enumerate(melody):
        _tone(buf, rate, i * beat / 2, beat * 0.45, _note(m), 0.2, kind="bell", attack=0.01, decay=1.8, wrap=True)
    rnd = random.Random(77)
    for b in range(16):
        start = int(b * beat * rate)
        for i in range(int(0.04 * rate)):
            e = (1 - i / (0.04 * rate)) ** 3
            buf[(start + int(beat / 2 * rate) + i) % n] += rnd.uniform(-1, 1) * 0.06 * e
        _tone(buf, rate, b * beat, 0.12, 110 if b % 2 == 0 else 90, 0.35 if b % 2 == 0 else 0.15,
              glide=50, decay=3, wrap=True)
    return _pcm(buf, rate)


def make(entry, rate):
    if entry["recipe"] == "music":
        return music(entry["seconds"], rate)
    return effect(entry["recipe"], rate)
