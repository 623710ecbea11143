#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Writes made-up flight logs for bench/check: gliders that take off 10 km north-west of the
# sample line (centre 42:07.037N 076:54.423W, heading 240), fly a contest day of wandering legs
# and come home across the line, some several times.
# Usage: check_logs.py FOLDER LOGS FIXES   (FOLDER - : one log of FIXES fixes to standard output)
import math
import random
import sys

CENTRE = (42 + 7.037 / 60, -(76 + 54.423 / 60))
M_PER_DEG = 111195.0
COS = math.cos(math.radians(CENTRE[0]))


def angle(value, width, positive, negative):
    thousandths = round(abs(value) * 60000)
    return "%0*d%05d%s" % (width, thousandths // 60000, thousandths % 60000, positive if value >= 0 else negative)


def log(out, seed, fixes):
    rnd = random.Random(seed)
    out.write("AXXX%03d Made-up recorder\r\nHFDTEDATE:180626,01\r\nHFPLTPILOTINCHARGE:Pilot %d Invented\r\n"
              "HFCIDCOMPETITIONID:%d\r\nI013638FXA\r\n" % (seed % 1000, seed, seed))
    # Home: 10 km north-west of the centre, in metres east and north of it.
    x, y = -10000 * math.sin(math.radians(30)), 10000 * math.cos(math.radians(30))
    course = rnd.uniform(0, 360)
    t = 9 * 3600
    home_at = fixes - 600  # the last 600 fixes fly home across the line and beyond
    crossings = rnd.choice((1, 1, 2, 3))
    lines = []
    for i in range(fixes):
        if i < home_at:
            course += rnd.uniform(-8, 8)
            speed = 30.0
        else:
            # Toward the centre, across it, and back and forth for several crossings.
            k = i - home_at
            leg = 600 // crossings
            # The first leg home runs 330 (across the line with the finish's direction).
            course = 330.0 if (k // leg) % 2 == 0 else 150.0
            if k % leg == 0:
                back = 1 if course == 330.0 else -1  # start 3 km short of the line on that course
                x, y = back * 3000 * math.sin(math.radians(30)), -back * 3000 * math.cos(math.radians(30))
            speed = 10.0
        x += speed * 2 * math.sin(math.radians(course))
        y += speed * 2 * math.cos(math.radians(course))
        t += 2
        lat = CENTRE[0] + y / M_PER_DEG
        lon = CENTRE[1] + x / (M_PER_DEG * COS)
        s = t % 86400
        lines.append("B%02d%02d%02d%s%sA%05d%05d012\r\n" % (s // 3600, s // 60 % 60, s % 60, angle(lat, 2, "N", "S"),
                                                          angle(lon, 3, "E", "W"), 800, 900))
        if len(lines) == 4096:
            out.write("".join(lines))
            lines.clear()
    out.write("".join(lines))


def main():
    folder, logs, fixes = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    if folder == "-":
        log(sys.stdout, 1, fixes)
        return
    for n in range(logs):
        with open("%s/log%03d.igc" % (folder, n), "w", newline="") as f:
            log(f, n + 1, fixes)


main()
