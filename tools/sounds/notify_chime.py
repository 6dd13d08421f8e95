#!/usr/bin/env python3
"""Makes the default notification sound: a short two-note chime, rising a fourth.

rc/sounds/notify2.wav: 16-bit mono PCM at 22,050 Hz, about 0.6 seconds. Each note is a
sine with a softer octave and twelfth above it, a 5 ms attack and an exponential decay;
the second note starts while the first one fades. The output is the same on every run.

    tools/sounds/notify_chime.py [rc folder]     (default: the repository's rc/)
"""
import math
import os
import struct
import sys
import wave

RATE = 22050
LENGTH = 0.6
# (start in seconds, pitch in Hz, loudness 0..1, decay time constant in seconds)
NOTES = [(0.0, 987.77, 0.55, 0.12), (0.11, 1318.51, 0.5, 0.16)]
# Harmonics over the fundamental: (multiple, relative loudness).
PARTIALS = [(1, 1.0), (2, 0.25), (3, 0.08)]
ATTACK = 0.005
# The last 30 ms go smoothly to silence so that the file ends without a click.
RELEASE = 0.03


def sample(t):
    value = 0.0
    for start, pitch, loudness, decay in NOTES:
        local = t - start
        if local < 0:
            continue
        envelope = min(1.0, local / ATTACK) * math.exp(-local / decay)
        for multiple, weight in PARTIALS:
            value += loudness * weight * envelope * math.sin(2 * math.pi * pitch * multiple * local)
    tail = LENGTH - t
    if tail < RELEASE:
        value *= max(0.0, tail / RELEASE)
    return value


def main():
    rc = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "rc")
    count = int(RATE * LENGTH)
    values = [sample(i / RATE) for i in range(count)]
    peak = max(abs(v) for v in values) or 1.0
    # Peaks at about -3 dBFS.
    scale = 0.7 * 32767 / peak
    frames = b"".join(struct.pack("<h", int(round(v * scale))) for v in values)
    folder = os.path.join(rc, "sounds")
    os.makedirs(folder, exist_ok=True)
    with wave.open(os.path.join(folder, "notify2.wav"), "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(frames)


if __name__ == "__main__":
    main()
