#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Writes the made-up flight logs of the tests (every pilot, glider and recorder invented):
# tracks across the sample line (centre 42:07.037N 076:54.423W, heading 240), each with
# quirks real recorders write. Run it in this folder to make them again.
import math

CENTRE = (42 + 7.037 / 60, -(76 + 54.423 / 60))
R = 111195.0 * 180 / math.pi  # metres per radian on the sphere of 111.195 km a degree


def offset(point, course_deg, metres):
    lat, lon = math.radians(point[0]), math.radians(point[1])
    d = metres / R
    c = math.radians(course_deg)
    lat2 = math.asin(math.sin(lat) * math.cos(d) + math.cos(lat) * math.sin(d) * math.cos(c))
    lon2 = lon + math.atan2(math.sin(c) * math.sin(d) * math.cos(lat), math.cos(d) - math.sin(lat) * math.sin(lat2))
    return (math.degrees(lat2), math.degrees(lon2))


def angle(value, width, positive, negative):
    a = abs(value)
    thousandths = round(a * 60000)
    return f"{thousandths // 60000:0{width}d}{thousandths % 60000:05d}" + (positive if value >= 0 else negative)


def b_record(t, point, pressure, gnss, validity="A"):
    t %= 86400
    p = f"{pressure:05d}" if pressure >= 0 else f"-{-pressure:04d}"
    g = f"{gnss:05d}" if gnss >= 0 else f"-{-gnss:04d}"
    return (f"B{t // 3600:02d}{t // 60 % 60:02d}{t % 60:02d}" + angle(point[0], 2, "N", "S") +
            angle(point[1], 3, "E", "W") + validity + p + g + "012")


def header(pilot, cid, date="180626"):
    return ["AXXX001 Made-up recorder", f"HFDTEDATE:{date},01", f"HFPLTPILOTINCHARGE:{pilot}",
            "HFGTYGLIDERTYPE:Kite 15", "HFGIDGLIDERID:X-ABCD", f"HFCIDCOMPETITIONID:{cid}", "I013638FXA"]


def c_records():
    tp = offset(CENTRE, 150, 5000)
    start = offset(CENTRE, 0, 30000)
    out = ["C180626100000000000000001 Made-up task"]
    for name, p in (("TAKEOFF", (0, 0)), ("START", start), ("TURN ONE", tp), ("FINISH", CENTRE), ("LANDING", (0, 0))):
        if p == (0, 0):
            out.append("C0000000N00000000E" + name)
        else:
            out.append("C" + angle(p[0], 2, "N", "S") + angle(p[1], 3, "E", "W") + name)
    return out


def write(name, lines, end="\r\n"):
    with open(name, "w", newline="", encoding="latin-1") as f:
        f.write(end.join(lines) + end)


def legs(t, point, plan, pressure_of, gnss_of, step=4):
    """Flies each (course, metres, speed m/s) leg; returns the B records and the end."""
    records = []
    for course, metres, speed in plan:
        n = int(metres / (speed * step))
        for _ in range(n):
            point = offset(point, course, speed * step)
            t += step
            records.append(b_record(t, point, pressure_of(t), gnss_of(t)))
    return records, t, point


def sample_finish():
    # At rest at the field 12 km north-west of the line, then out across the line south-east
    # (against 330), back north-west across it high (with 330), out again and back across it low.
    field = offset(CENTRE, 330, 12000)
    t = 12 * 3600
    lines = header("Eve Inventa", "EV") + c_records()
    for _ in range(30):
        lines.append(b_record(t, field, 250, 300))
        t += 2
    climb = lambda s: 250 + min(1200, (s - 12 * 3600) // 2)
    records, t, p = legs(t, field, [(150, 20000, 35)], climb, lambda s: climb(s) + 50)
    lines += records
    records, t, p = legs(t, p, [(330, 12000, 35)], lambda s: 900, lambda s: 950)
    lines += records
    records, t, p = legs(t, p, [(150, 6000, 35), (330, 10000, 35)], lambda s: 380, lambda s: 430)
    lines += records
    lines.append("LXXX made-up flight for the tests")
    lines.append("G0123456789ABCDEF")
    write("sample-finish.igc", lines)


def midnight():
    # Crosses the line with 330 around midnight UTC; the clock wraps without a new date.
    p = offset(CENTRE, 150, 3000)
    t = 23 * 3600 + 59 * 60
    lines = header("Fen Fabula", "FF", "311226")
    records, t, p = legs(t, p, [(330, 6000, 40)], lambda s: 700, lambda s: 760, step=2)
    write("midnight.igc", lines + records, end="\n")


def no_gnss():
    p = offset(CENTRE, 150, 2000)
    lines = header("Gil Nemo", "GN")
    records, _, _ = legs(13 * 3600, p, [(330, 4000, 30)], lambda s: 600, lambda s: 0)
    write("no-gnss.igc", lines + records)


def quirks():
    # The quirks of real recorders in one log: 60000 minutes, negative altitudes, duplicates,
    # V fixes, a line cut short, a letter for a digit, a clock stepping back, CR CR LF.
    lines = header("H\xe9l\xe8ne Exemple", "HX")
    t = 10 * 3600
    p = offset(CENTRE, 150, 1500)
    for i in range(40):
        p = offset(p, 330, 60)
        t += 2
        gnss = -37 if i == 3 else 400 + i
        lines.append(b_record(t, p, -12 if i == 3 else 300 + i, gnss, "V" if i in (10, 11) else "A"))
        if i == 5:
            lines.append(lines[-1])  # the same time twice
        if i == 8:
            lines.append("B1000" + "4207")  # cut short
        if i == 12:
            lines.append(b_record(t - 7, p, 300, 400))  # the clock steps back
        if i == 14:
            lines.append("B10O0" + lines[-1][5:])  # a letter where a digit belongs
    lines.append("B1002024207000N07654000WA0030000400")
    lines.append("B1002044206600N07660000WA0030000400".replace("07660000W", "07700000W").replace("4206600N", "4160000N"))
    write("quirks.igc", lines, end="\r\r\n")


if __name__ == "__main__":
    sample_finish()
    midnight()
    no_gnss()
    quirks()
    open("empty.igc", "w").close()
