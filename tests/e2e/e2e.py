#!/usr/bin/env python3
"""End-to-end test of the real program in a real X server.

Launches the built `tempix` as a separate process on a fresh data folder,
types one day into the insert form with real key events (xdotool, XTEST),
saves it, opens the month view, prints the month report with the desktop's
file opener replaced by a recording `xdg-open` stub, and checks the archive
line, the recorded PDF with `qpdf --check` and its text with `pdftotext`.

Usage: e2e.py TEMPIX_BINARY [WORK_FOLDER]
Exit status 0 passed, 1 failed, 77 skipped (no X display or a missing tool).
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time
import urllib.parse

SKIP = 77
TIMEOUT = 20  # seconds to wait for any one window

# The day typed, and the line the archive must then hold.
GIORNO = "05032008"
ENTRATA = "071500"
USCITA = "143000"
SERVIZIO = "Collaudo"
RIGA_ATTESA = "5/3/2008;7.15.00;14.30.00;0;Collaudo;7.12.00"
# One earlier day, so the month has a line before ours and the proposed date is known.
ARCHIVIO_INIZIALE = "4/3/2008;7.12.00;14.24.00;0;Mattina;7.12.00\r\n"


class Fallito(Exception):
    pass


def passo(testo):
    print(f"[e2e] {testo}", flush=True)


def xdotool(*argomenti, attesa=TIMEOUT):
    try:
        r = subprocess.run(["xdotool", *argomenti], capture_output=True, text=True, timeout=attesa)
    except subprocess.TimeoutExpired:
        raise Fallito(f"xdotool {' '.join(argomenti)}: no answer in {attesa}s")
    return r.returncode, r.stdout.strip()


def finestra(titolo, attesa=TIMEOUT, tranne=()):
    """The id of the visible top-level window whose title matches (a regular expression).

    Windows in `tranne` do not count: a message box can carry the main window's title."""
    scadenza = time.monotonic() + attesa
    while time.monotonic() < scadenza:
        rc, out = xdotool("search", "--onlyvisible", "--name", titolo, attesa=5)
        trovate = [w for w in out.split() if w not in tranne] if rc == 0 else []
        if trovate:
            return trovate[-1]
        time.sleep(0.1)
    raise Fallito(f"no window titled /{titolo}/ within {attesa}s")


def sparita(wid, attesa=TIMEOUT):
    scadenza = time.monotonic() + attesa
    while time.monotonic() < scadenza:
        rc, out = xdotool("search", "--onlyvisible", "--name", ".", attesa=5)
        if wid not in out.split():
            return
        time.sleep(0.1)
    raise Fallito(f"window {wid} still shown after {attesa}s")


def fuoco(wid, attesa=TIMEOUT):
    """Gives the window the input focus and waits until the X server says it has it.

    No window manager runs under Xvfb: the focus is set directly. The server
    queues the window's focus-in before any key sent afterwards, so the program
    sees the keys arrive in the window that has the focus."""
    scadenza = time.monotonic() + attesa
    while time.monotonic() < scadenza:
        xdotool("windowfocus", "--sync", wid)
        rc, out = xdotool("getwindowfocus", attesa=5)
        if rc == 0 and out == wid:
            return
        time.sleep(0.1)
    raise Fallito(f"window {wid} never got the focus within {attesa}s")


# Keys go through the X server in order, so the program handles them in the
# order sent: no pause is needed between them, only before looking for what
# they produce (a window, a file), and each of those is waited for.
def tasti(*nomi):
    rc, _ = xdotool("key", "--delay", "60", *nomi)
    if rc != 0:
        raise Fallito(f"xdotool key {' '.join(nomi)} failed")


def scrivi(testo):
    rc, _ = xdotool("type", "--delay", "60", testo)
    if rc != 0:
        raise Fallito(f"xdotool type {testo!r} failed")


def attendi_file(percorso, attesa=TIMEOUT):
    """Waits until the file exists and holds a whole line."""
    scadenza = time.monotonic() + attesa
    while time.monotonic() < scadenza:
        if os.path.exists(percorso):
            with open(percorso, "rb") as f:
                if f.read().endswith(b"\n"):
                    return
        time.sleep(0.1)
    raise Fallito(f"{percorso} never appeared")


def fotografia(cartella, nome):
    """A screenshot of the whole screen, kept to see what went wrong."""
    if shutil.which("import"):
        subprocess.run(["import", "-window", "root", os.path.join(cartella, nome)],
                       capture_output=True, timeout=30)


def fallimento(lavoro, registro, errore):
    """Keeps a screenshot and the program's output in `lavoro`, says where, and returns the failure status."""
    fotografia(lavoro, "schermo.png")
    print(f"[e2e] FAILED: {errore}", file=sys.stderr)
    registro.flush()
    with open(os.path.join(lavoro, "tempix.log")) as f:
        sys.stderr.write(f.read())
    print(f"[e2e] screenshot and files kept in {lavoro}", file=sys.stderr)
    return 1


def prova(tempix, lavoro):
    dati = os.path.join(lavoro, "dati")
    temporanea = os.path.join(lavoro, "tmp")
    stub = os.path.join(lavoro, "stub")
    aperti = os.path.join(lavoro, "aperti.txt")
    for c in (dati, temporanea, stub):
        os.makedirs(c, exist_ok=True)
    with open(os.path.join(dati, "tempix.txt"), "wb") as f:
        f.write(ARCHIVIO_INIZIALE.encode("cp1252"))
    # The opener Qt finds first on PATH: it only writes down what it was asked to open.
    with open(os.path.join(stub, "xdg-open"), "w") as f:
        f.write(f'#!/bin/sh\nprintf "%s\\n" "$1" >> "{aperti}"\n')
    os.chmod(os.path.join(stub, "xdg-open"), 0o755)

    ambiente = {k: v for k, v in os.environ.items()
                if k not in ("QT_QPA_PLATFORM", "XDG_CURRENT_DESKTOP", "DESKTOP_SESSION",
                             "KDE_FULL_SESSION", "GNOME_DESKTOP_SESSION_ID", "BROWSER")}
    ambiente.update(TEMPIX_DIR=dati, TMPDIR=temporanea, PATH=stub + os.pathsep + os.environ.get("PATH", ""),
                    LANG="it_IT.UTF-8", QT_QPA_PLATFORM="xcb")
    registro = open(os.path.join(lavoro, "tempix.log"), "w")
    programma = subprocess.Popen([tempix], env=ambiente, stdout=registro, stderr=subprocess.STDOUT)
    try:
        passo("main window")
        menu = finestra("^Tempix timbratura$")
        fuoco(menu)
        # Focus starts on the year selector; the tab order is year, month,
        # the four view buttons, then "Inserisci nuovo orario".
        tasti(*["Tab"] * 6, "space")

        passo("insert form")
        orario = finestra("^Inserimento orario di servizio$")
        fuoco(orario)
        # The date box has the focus with its text selected; Enter moves on.
        scrivi(GIORNO)
        tasti("Return")
        scrivi(ENTRATA)
        tasti("Return")
        scrivi(USCITA)
        tasti("Return", "Return")  # expected hours: the proposed default stays
        scrivi(SERVIZIO)
        # Enter after the service goes on to "Salva orario"; Enter presses it.
        tasti("Return", "Return")

        passo("saved message")
        # The message box has the main window's title; the main window is hidden
        # while the form is open, but it is never taken for the box.
        avviso = finestra("^Tempix timbratura$", tranne=(menu,))
        fuoco(avviso)
        tasti("Return")
        sparita(avviso)

        passo("archive line")
        scadenza = time.monotonic() + TIMEOUT
        righe = []
        while time.monotonic() < scadenza:
            with open(os.path.join(dati, "tempix.txt"), "rb") as f:
                righe = f.read().decode("cp1252").split("\r\n")
            if RIGA_ATTESA in righe:
                break
            time.sleep(0.1)
        if righe[:2] != ["4/3/2008;7.12.00;14.24.00;0;Mattina;7.12.00", RIGA_ATTESA]:
            raise Fallito(f"archive holds {righe!r}, expected our line after 4/3/2008")

        passo("month view")
        menu = finestra("^Tempix timbratura$")
        fuoco(menu)
        # The selectors stand on the inserted day's month and year.
        tasti("Tab", "Tab", "space")
        mese = finestra("MARZO 2008")
        fuoco(mese)

        passo("month report")
        # "Stampa mese visualizzato" is the fourth button of "Gestione orari",
        # reached from the grid: insert, edit and delete are before it and the
        # last two are disabled until a row is chosen.
        tasti("Tab", "Tab", "space")
        attendi_file(aperti)
        with open(aperti) as f:
            aperto = f.read().splitlines()[0]
        # Qt hands over a file URL ("file:///...%20...") or, with older versions, a plain path.
        pdf = urllib.parse.unquote(urllib.parse.urlparse(aperto).path) if aperto.startswith("file:") else aperto
        passo(f"opened {aperto}")
        if os.path.basename(pdf) != "Marzo 2008.pdf":
            raise Fallito(f"the report is {pdf!r}, expected 'Marzo 2008.pdf'")
        controllo = subprocess.run(["qpdf", "--check", pdf], capture_output=True, text=True, timeout=60)
        if controllo.returncode != 0:
            raise Fallito(f"qpdf --check failed:\n{controllo.stdout}{controllo.stderr}")
        testo = subprocess.run(["pdftotext", "-layout", pdf, "-"], capture_output=True, text=True,
                               timeout=60).stdout
        for atteso in ("7.15.00", "14.30.00", "Collaudo", "5/3/2008"):
            if atteso not in testo:
                raise Fallito(f"the report does not show {atteso!r}:\n{testo}")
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
    for strumento in ("xdotool", "qpdf", "pdftotext"):
        if not shutil.which(strumento):
            print(f"[e2e] skipped: {strumento} is not installed")
            return SKIP
    tempix = os.path.abspath(sys.argv[1])
    if len(sys.argv) > 2:
        lavoro = sys.argv[2]
        shutil.rmtree(lavoro, ignore_errors=True)
        os.makedirs(lavoro)
        return prova(tempix, lavoro)
    lavoro = tempfile.mkdtemp(prefix="tempix-e2e-")
    esito = prova(tempix, lavoro)
    if esito == 0:
        shutil.rmtree(lavoro, ignore_errors=True)
    return esito


if __name__ == "__main__":
    sys.exit(main())
