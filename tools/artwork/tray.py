#!/usr/bin/env python3
"""Writes the tray icon's pictures that the build compiles into the program:

    tools/artwork/tray.py [rc folder]     (default: the repository's rc/)

Below rc/img/embedded/tray, all 24 x 24 (the tray's own size): twenty frames of a radar
whose beam sweeps one full turn ("radar_01" .. "radar_20"), the same twenty in a warning
colour for new offers ("radar_alert_01" ..), and the paused and stopped radar. Plain SVG
shapes only: the toolkit's SVG reader draws no text and blends no opacity well, so the
beam's fading trail is drawn as wedges of darker solid colours.
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import activity  # noqa: E402
from activity import writer  # noqa: E402

SIZE = 24
CENTRE = 12.0
RADIUS = 10.5
FRAMES = 20

# Screen, rings, beam and its two trails, blips.
RADAR = {"screen": "#0d3a22", "ring": "#5fcf85", "beam": ("#b8ffc9", "#4fbf74", "#2a7a48"), "blip": "#eaffef"}
ALERT = {"screen": "#4a1804", "ring": "#ff9a3c", "beam": ("#ffe08a", "#f08a24", "#a8501a"), "blip": "#fff4d6"}
IDLE = {"screen": "#2c3a33", "ring": "#8fa397"}

# Blips at (angle in degrees clockwise from north, distance from the centre).
BLIPS = ((50, 6.5), (165, 4.0), (250, 7.5))


def svg(body):
    return activity.svg(SIZE, SIZE, body)


def point(angle, distance):
    """The point at an angle clockwise from north (degrees) and a distance from the centre."""
    radians = math.radians(angle)
    return CENTRE + distance * math.sin(radians), CENTRE - distance * math.cos(radians)


def wedge(start, end, colour):
    x0, y0 = point(start, RADIUS - 1)
    x1, y1 = point(end, RADIUS - 1)
    r = RADIUS - 1
    return (f'  <path d="M{CENTRE:.2f} {CENTRE:.2f} L{x0:.2f} {y0:.2f} '
            f'A{r:.2f} {r:.2f} 0 0 1 {x1:.2f} {y1:.2f} Z" fill="{colour}"/>\n')


def screen(colours):
    body = f'  <circle cx="{CENTRE}" cy="{CENTRE}" r="{RADIUS}" fill="{colours["screen"]}"/>\n'
    return body


def rings(colours):
    ring = colours["ring"]
    return (f'  <circle cx="{CENTRE}" cy="{CENTRE}" r="{RADIUS}" fill="none" stroke="{ring}" stroke-width="1.5"/>\n'
            f'  <circle cx="{CENTRE}" cy="{CENTRE}" r="6" fill="none" stroke="{ring}" stroke-width="0.8"/>\n'
            f'  <path d="M{CENTRE} 2.5 V21.5 M2.5 {CENTRE} H21.5" stroke="{ring}" stroke-width="0.6"/>\n')


def sweep(colours, frame):
    """Frame 1 .. 20: the beam points at (frame - 1) * 18 degrees, its trail behind it."""
    angle = (frame - 1) * 360.0 / FRAMES
    beam, near, far = colours["beam"]
    body = wedge(angle - 90, angle - 45, far) + wedge(angle - 45, angle - 12, near) + wedge(angle - 12, angle + 2, beam)
    for bearing, distance in BLIPS:
        # A blip glows while the beam has passed it within the last quarter turn.
        behind = (angle - bearing) % 360
        if behind < 90:
            x, y = point(bearing, distance)
            r = 1.6 if behind < 45 else 1.1
            body += f'  <circle cx="{x:.2f}" cy="{y:.2f}" r="{r}" fill="{colours["blip"]}"/>\n'
    return body


def radar(colours, frame):
    return svg(screen(colours) + sweep(colours, frame) + rings(colours))


def paused():
    bars = ('  <rect x="8" y="7" width="3" height="10" fill="#ffd84a"/>\n'
            '  <rect x="13" y="7" width="3" height="10" fill="#ffd84a"/>\n')
    return svg(screen(IDLE) + rings(IDLE) + bars)


def stopped():
    return svg(screen(IDLE) + rings(IDLE) + '  <rect x="7.5" y="7.5" width="9" height="9" fill="#e0443a"/>\n')


def main():
    out = writer("tray")
    for frame in range(1, FRAMES + 1):
        out(f"radar_{frame:02d}.svg", radar(RADAR, frame))
        out(f"radar_alert_{frame:02d}.svg", radar(ALERT, frame))
    out("radar_pause.svg", paused())
    out("radar_stop.svg", stopped())


if __name__ == "__main__":
    main()
