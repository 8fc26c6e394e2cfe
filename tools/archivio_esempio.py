#!/usr/bin/env python3
"""Writes a realistic sample archive (Windows-1252, CR LF) for screenshots and demos.

Usage: archivio_esempio.py FOLDER [FIRST_YEAR LAST_YEAR]
"""
import datetime
import random
import sys

SHIFTS = [("Mattino", "7.00.00", "14.12.00"), ("Pomeriggio", "14.00.00", "21.12.00"),
          ("Notte", "22.00.00", "6.00.00"), ("Giornaliero", "8.00.00", "15.12.00")]


def lines(first, last, rng):
    day = datetime.date(first, 1, 1)
    end = datetime.date(last, 11, 30)
    while day <= end:
        date = f"{day.day}/{day.month}/{day.year}"
        if day.month == 8 and 8 <= day.day <= 22 and day.weekday() < 5:
            yield f"{date};0;0;0;Ferie;0"
        elif day.weekday() == 6 or (day.weekday() == 5 and rng.random() < 0.8):
            yield f"{date};0;0;0;Riposo;0"
        elif rng.random() < 0.02:
            yield f"{date};0;0;0;Malattia;0"
        elif rng.random() < 0.015:
            yield f"{date};0;0;0;Recupero;0"
        elif rng.random() < 0.01:
            yield f"{date};0;0;0;Donazione sangue;0"
        else:
            name, start, stop = rng.choice(SHIFTS)
            if rng.random() < 0.3:
                # A few minutes more or less than planned.
                h, m, s = map(int, stop.split("."))
                m = max(0, min(59, m + rng.choice([-12, -5, 3, 8, 18, 25])))
                stop = f"{h}.{m:02d}.00"
            salto = "1" if day.weekday() == 5 else "0"
            if name == "Giornaliero" and rng.random() < 0.15:
                # A split day, written as two lines.
                yield f"{date};8.00.00;12.00.00;{salto};{name};3.36.00"
                yield f"{date};14.00.00;17.36.00;{salto};{name};3.36.00"
            else:
                yield f"{date};{start};{stop};{salto};{name};7.12.00"
        day += datetime.timedelta(days=1)


def main():
    folder = sys.argv[1]
    first, last = (int(sys.argv[2]), int(sys.argv[3])) if len(sys.argv) > 3 else (2024, 2026)
    rng = random.Random(7)
    with open(f"{folder}/tempix.txt", "wb") as f:
        for line in lines(first, last, rng):
            f.write(line.encode("cp1252") + b"\r\n")


if __name__ == "__main__":
    main()
