#!/usr/bin/env python3
"""End-to-end count of the keys a day takes, with real key events.

Launches the built `tempix` on an archive that already has a few days and,
from the main window, with xdotool only, enters three working days with new
times (date proposed, times typed as "7.30", the service completed from its
first letter, "Salva e continua" by its letter) and then three days of a
shift already used (the service first, through its letter, with the times
its template proposes). Every key press is counted (a chord such as Alt+N
is one key), the archive lines are checked, and both figures are printed.
Targets: at most 18 keys for a day with new times, at most 8 for a day of a
known shift.

Usage: tasti.py TEMPIX_BINARY [WORK_FOLDER]
Exit status 0 passed, 1 failed, 77 skipped (no X display or a missing tool).
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from e2e import SKIP, TIMEOUT, Fallito, fallimento, finestra, fotografia, fuoco, passo, sparita, xdotool  # noqa: E402

OBIETTIVO_NUOVI = 18
OBIETTIVO_NOTI = 8

ARCHIVIO_INIZIALE = [
    "3/3/2008;7.12.00;14.24.00;0;Mattina;7.12.00",
    "4/3/2008;14.00.00;21.12.00;0;Pomeriggio;7.12.00",
    "5/3/2008;7.00.00;13.30.00;0;Mattina;7.12.00",
]
# Three days with new times, then three days that take the template of
# Mattina: the most common pair of its last ten days, the latest on a tie,
# which is the last of the three.
RIGHE_ATTESE = [
    "6/3/2008;7.30.00;13.42.00;0;Mattina;7.12.00",
    "7/3/2008;6.50.00;13.20.00;0;Mattina;7.12.00",
    "8/3/2008;7.05.00;13.35.00;0;Mattina;7.12.00",
    "9/3/2008;7.05.00;13.35.00;0;Mattina;7.12.00",
    "10/3/2008;7.05.00;13.35.00;0;Mattina;7.12.00",
    "11/3/2008;7.05.00;13.35.00;0;Mattina;7.12.00",
]


class Contatore:
    """Sends keys and counts them: each key name (a chord counts as one) and each typed character."""

    def __init__(self):
        self.tasti = 0

    def premi(self, *nomi):
        rc, _ = xdotool("key", "--delay", "80", *nomi)
        if rc != 0:
            raise Fallito(f"xdotool key {' '.join(nomi)} failed")
        self.tasti += len(nomi)

    def scrivi(self, testo):
        rc, _ = xdotool("type", "--delay", "80", testo)
        if rc != 0:
            raise Fallito(f"xdotool type {testo!r} failed")
        self.tasti += len(testo)


def righe_archivio(dati):
    with open(os.path.join(dati, "tempix.txt"), "rb") as f:
        return [r for r in f.read().decode("cp1252").split("\r\n") if r]


def attendi_righe(dati, quante):
    """Waits until the archive holds that many lines: the save has happened.

    "Salva e continua" saves and readies the form for the next day while it
    handles one key, so the keys sent once the line is on disk reach the new day."""
    scadenza = time.monotonic() + TIMEOUT
    while time.monotonic() < scadenza:
        if len(righe_archivio(dati)) >= quante:
            return
        time.sleep(0.1)
    raise Fallito(f"the archive never reached {quante} lines: {righe_archivio(dati)!r}")


def prova(tempix, lavoro):
    dati = os.path.join(lavoro, "dati")
    temporanea = os.path.join(lavoro, "tmp")
    for c in (dati, temporanea):
        os.makedirs(c, exist_ok=True)
    with open(os.path.join(dati, "tempix.txt"), "wb") as f:
        f.write("".join(r + "\r\n" for r in ARCHIVIO_INIZIALE).encode("cp1252"))

    ambiente = {k: v for k, v in os.environ.items() if k not in ("QT_QPA_PLATFORM",)}
    ambiente.update(TEMPIX_DIR=dati, TMPDIR=temporanea, LANG="it_IT.UTF-8", QT_QPA_PLATFORM="xcb")
    registro = open(os.path.join(lavoro, "tempix.log"), "w")
    programma = subprocess.Popen([tempix], env=ambiente, stdout=registro, stderr=subprocess.STDOUT)
    nuovi, noti = [], []
    try:
        passo("main window")
        menu = finestra("^Tempix timbratura$")
        fuoco(menu)

        # Day with new times: (Ctrl+N from the main window, the first time)
        # Enter on the proposed date, "7.30" Enter, "13.42" Enter, Enter on
        # the proposed expected hours, "m" completes Mattina, Alt+N saves and
        # continues on the next day.
        orari = [("7.30", "13.42"), ("6.50", "13.20"), ("7.05", "13.35")]
        for i, (entrata, uscita) in enumerate(orari):
            passo(f"day with new times {i + 1}")
            k = Contatore()
            if i == 0:
                k.premi("ctrl+n")
                sparita(menu)
                fuoco(finestra("^Inserimento orario di servizio$"))
            k.premi("Return")
            if i == 1:
                # The numeric keypad types the entry time.
                k.premi(*("KP_" + {".": "Decimal"}.get(c, c) for c in entrata))
            else:
                k.scrivi(entrata)
            k.premi("Return")
            k.scrivi(uscita)
            k.premi("Return", "Return")
            k.scrivi("m")
            k.premi("alt+n")
            attendi_righe(dati, len(ARCHIVIO_INIZIALE) + i + 1)
            nuovi.append(k.tasti)
        fotografia(lavoro, "dopo-orari-nuovi.png")

        # Day of a known shift: Alt+S to the service, "m" brings Mattina with
        # its usual times, Alt+N saves and continues.
        for i in range(3):
            passo(f"day of a known shift {i + 1}")
            k = Contatore()
            k.premi("alt+s")
            k.scrivi("m")
            k.premi("alt+n")
            attendi_righe(dati, len(ARCHIVIO_INIZIALE) + len(orari) + i + 1)
            if i == 2:
                # Back to the main window: nothing typed on the day now proposed, so Esc asks nothing.
                k.premi("Escape")
                finestra("^Tempix timbratura$")
            noti.append(k.tasti)

        passo("archive lines")
        righe = righe_archivio(dati)
        if righe != ARCHIVIO_INIZIALE + RIGHE_ATTESE:
            raise Fallito(f"archive holds {righe!r}, expected {ARCHIVIO_INIZIALE + RIGHE_ATTESE!r}")

        print(f"[e2e] tasti per un giorno con orari nuovi: {', '.join(map(str, nuovi))} "
              f"(al massimo {max(nuovi)}, obiettivo <= {OBIETTIVO_NUOVI})", flush=True)
        print(f"[e2e] tasti per un giorno di un turno noto: {', '.join(map(str, noti))} "
              f"(al massimo {max(noti)}, obiettivo <= {OBIETTIVO_NOTI})", flush=True)
        if max(nuovi) > OBIETTIVO_NUOVI or max(noti) > OBIETTIVO_NOTI:
            raise Fallito("a day took more keys than its target")
        passo("passed")
        return 0
    except Fallito as e:
        return fallimento(lavoro, registro, e)
    finally:
        programma.kill()
        programma.wait(timeout=10)
        registro.close()


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    if not os.environ.get("DISPLAY"):
        print("[e2e] skipped: no X display (scripts/test.sh runs this under xvfb-run)")
        return SKIP
    if not shutil.which("xdotool"):
        print("[e2e] skipped: xdotool is not installed")
        return SKIP
    tempix = os.path.abspath(sys.argv[1])
    if len(sys.argv) > 2:
        lavoro = sys.argv[2]
        shutil.rmtree(lavoro, ignore_errors=True)
        os.makedirs(lavoro)
        return prova(tempix, lavoro)
    lavoro = tempfile.mkdtemp(prefix="tempix-tasti-")
    esito = prova(tempix, lavoro)
    if esito == 0:
        shutil.rmtree(lavoro, ignore_errors=True)
    return esito


if __name__ == "__main__":
    sys.exit(main())
