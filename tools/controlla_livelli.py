#!/usr/bin/env python3
"""Checks that the program's includes point down the layers only.

    core  ->  pdf, grid  ->  reports  ->  finestre  ->  entry, views  ->  app

A file may include headers of its own folder and of folders in lower layers;
two folders of the same layer never include each other. core/, pdf/ and
reports/ use the standard library only: no Qt header. Prints every breach and
exits 1 when there is one.

    controlla_livelli.py [ROOT]      check the project at ROOT (default: ..)
    controlla_livelli.py --prova     check that breaches are caught
"""
import pathlib
import re
import sys
import tempfile

LIVELLI = {"core": 0, "pdf": 1, "grid": 1, "reports": 2, "finestre": 3, "entry": 4, "views": 4, "app": 5}
SENZA_QT = {"core", "pdf", "reports"}
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def violazioni(radice):
    trovate = []
    for cartella, livello in LIVELLI.items():
        for file in sorted((radice / cartella).glob("*")):
            if file.suffix not in (".h", ".cpp"):
                continue
            for numero, riga in enumerate(file.read_text(encoding="utf-8").splitlines(), 1):
                m = INCLUDE.match(riga)
                if not m:
                    continue
                tipo, percorso = m.groups()
                dove = f"{file.relative_to(radice)}:{numero}: {percorso}"
                if cartella in SENZA_QT and tipo == "<" and percorso.startswith("Q"):
                    trovate.append(f"{dove}: {cartella}/ uses no Qt")
                if tipo != '"' or "/" not in percorso:
                    continue
                altra = percorso.split("/", 1)[0]
                if altra == cartella or altra not in LIVELLI:
                    continue
                if LIVELLI[altra] >= livello:
                    trovate.append(f"{dove}: {cartella}/ may not include {altra}/ (same or higher layer)")
    return trovate


def prova():
    """Plants one breach of each kind in a small tree and expects all of them reported."""
    with tempfile.TemporaryDirectory() as d:
        radice = pathlib.Path(d)
        for cartella in LIVELLI:
            (radice / cartella).mkdir()
        (radice / "core" / "A.h").write_text('#include "core/B.h"\n#include <QString>\n')
        (radice / "reports" / "R.cpp").write_text('#include "finestre/Messaggi.h"\n#include "pdf/PdfWriter.h"\n')
        (radice / "entry" / "E.cpp").write_text('#include "views/Mese.h"\n#include "finestre/Registro.h"\n')
        (radice / "views" / "V.cpp").write_text('#include "app/Collegamenti.h"\n#include <QWidget>\n')
        (radice / "app" / "main.cpp").write_text('#include "views/Menu.h"\n#include "entry/Orario.h"\n')
        trovate = violazioni(radice)
        attese = ["core/A.h:2", "reports/R.cpp:1", "entry/E.cpp:1", "views/V.cpp:1"]
        mancanti = [a for a in attese if not any(t.startswith(a) for t in trovate)]
        if mancanti or len(trovate) != len(attese):
            print("the check misses or invents breaches:", trovate)
            return 1
    print("the check catches every kind of breach")
    return 0


def main():
    if sys.argv[1:] == ["--prova"]:
        return prova()
    radice = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent.parent)
    trovate = violazioni(radice)
    for t in trovate:
        print(t)
    if trovate:
        print(f"{len(trovate)} include(s) against the layers")
        return 1
    print("every include points down the layers")
    return 0


if __name__ == "__main__":
    sys.exit(main())
