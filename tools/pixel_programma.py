#!/usr/bin/python3
"""Writes the program's picture as ready pixels, one C++ array per size.

Run by the build (finestre/CMakeLists.txt):
    pixel_programma.py OUTPUT.cpp resources/icons/tempix-16.png ...

The window icon and the main window's picture are wanted before the main
window shows; decoding them from PNG at that moment makes Qt load every image
plug-in (and libjpeg behind one) to pick a reader, a good part of a
millisecond at each start. The PNG files stay the one source: this script
decodes them (the 8-bit RGBA, non-interlaced kind tools/genera_icone.sh
writes) into 0xAARRGGBB words, the layout of QImage::Format_ARGB32.
"""
import struct
import sys
import zlib

FIRMA = b"\x89PNG\r\n\x1a\n"


def leggi_png(percorso):
    with open(percorso, "rb") as f:
        dati = f.read()
    if not dati.startswith(FIRMA):
        sys.exit(f"{percorso}: not a PNG file")
    pos = len(FIRMA)
    compressi = b""
    larghezza = altezza = None
    while pos < len(dati):
        lunghezza, tipo = struct.unpack(">I4s", dati[pos : pos + 8])
        corpo = dati[pos + 8 : pos + 8 + lunghezza]
        pos += 12 + lunghezza
        if tipo == b"IHDR":
            larghezza, altezza, bit, colore, _, _, interlacciato = struct.unpack(">IIBBBBB", corpo)
            if (bit, colore, interlacciato) != (8, 6, 0):
                sys.exit(f"{percorso}: only 8-bit RGBA non-interlaced PNG files are read (run tools/genera_icone.sh)")
        elif tipo == b"IDAT":
            compressi += corpo
        elif tipo == b"IEND":
            break
    grezzi = zlib.decompress(compressi)
    passo = larghezza * 4
    righe = []
    precedente = bytearray(passo)
    for y in range(altezza):
        inizio = y * (passo + 1)
        filtro = grezzi[inizio]
        riga = bytearray(grezzi[inizio + 1 : inizio + 1 + passo])
        for i in range(passo):
            a = riga[i - 4] if i >= 4 else 0
            b = precedente[i]
            c = precedente[i - 4] if i >= 4 else 0
            if filtro == 1:
                riga[i] = (riga[i] + a) & 0xFF
            elif filtro == 2:
                riga[i] = (riga[i] + b) & 0xFF
            elif filtro == 3:
                riga[i] = (riga[i] + (a + b) // 2) & 0xFF
            elif filtro == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                predetto = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                riga[i] = (riga[i] + predetto) & 0xFF
            elif filtro != 0:
                sys.exit(f"{percorso}: unknown PNG filter {filtro}")
        righe.append(riga)
        precedente = riga
    pixel = []
    for riga in righe:
        for x in range(larghezza):
            r, g, b, a = riga[x * 4 : x * 4 + 4]
            pixel.append((a << 24) | (r << 16) | (g << 8) | b)
    return larghezza, altezza, pixel


def main():
    uscita, *sorgenti = sys.argv[1:]
    parti = [
        "// Made at build time by tools/pixel_programma.py from the picture's PNG files: do not edit.\n",
        '#include "finestre/PixelProgramma.h"\n\nnamespace tempix {\nnamespace {\n\n',
    ]
    elenco = []
    for sorgente in sorgenti:
        larghezza, altezza, pixel = leggi_png(sorgente)
        if larghezza != altezza:
            sys.exit(f"{sorgente}: the picture must be square")
        nome = f"pixel{larghezza}"
        parti.append(f"const std::uint32_t {nome}[] = {{\n")
        for i in range(0, len(pixel), 8):
            parti.append("    " + ", ".join(f"0x{p:08x}" for p in pixel[i : i + 8]) + ",\n")
        parti.append("};\n\n")
        elenco.append((larghezza, nome))
    elenco.sort()
    parti.append("const PixelImmagine elenco[] = {\n")
    parti.extend(f"    {{{lato}, {nome}}},\n" for lato, nome in elenco)
    parti.append("};\n\n} // namespace\n\n")
    parti.append("std::span<const PixelImmagine> PixelProgramma() {\n    return elenco;\n}\n\n} // namespace tempix\n")
    with open(uscita, "w", encoding="ascii") as f:
        f.write("".join(parti))


if __name__ == "__main__":
    main()
