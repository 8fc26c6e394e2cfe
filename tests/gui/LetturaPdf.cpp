// The report readers of tst_report_pdf.h, compiled once for every test that reads a PDF back.
#include "tst_report_pdf.h"

namespace lettura {

// Splits the phrase at spaces and slides a window over parole. A match needs consecutive words
// with equal text, on the first word's page, with yMax within 1 point of it. The result spans from
// the first word's xMin to the last word's xMax. Overlapping matches all count, so "a a" in "a a
// a" gives two. An empty phrase gives none.
QList<Trovato> Documento::Cerca(const QString& frase) const {
    const QStringList cercate = frase.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QList<Trovato> esito;
    if (cercate.isEmpty())
        return esito;
    // The bound keeps the window inside parole: 3 searched words over 5 parole try i = 0, 1, 2.
    for (qsizetype i = 0; i + cercate.size() <= parole.size(); ++i) {
        bool uguale = true;
        for (qsizetype j = 0; j < cercate.size() && uguale; ++j) {
            const Parola& p = parole[i + j];
            uguale =
                p.testo == cercate[j] && p.pagina == parole[i].pagina && std::abs(p.yMax - parole[i].yMax) < 1.0;
        }
        if (!uguale)
            continue;
        const Parola& a = parole[i];
        const Parola& b = parole[i + cercate.size() - 1];
        // The box reaches below the baseline by the font's descent:
        // about a fifth of the height of the box.
        const double discesa = (a.yMax - a.yMin) * 0.212 / (0.905 + 0.212);
        // Subtracting from altezza turns pdftotext's y around, so base is measured from the page's
        // other edge, as in LeggiDisegno's output.
        esito.append({a.pagina, Centimetri(a.xMin), Centimetri(b.xMax), Centimetri(altezza - (a.yMax - discesa))});
    }
    return esito;
}

// Zero or several matches log the count and give nullopt, so a caller never silently takes one of
// many.
std::optional<Trovato> Documento::Unico(const QString& frase) const {
    const QList<Trovato> t = Cerca(frase);
    if (t.size() != 1) {
        qWarning("\"%s\" found %d times", qPrintable(frase), int(t.size()));
        return std::nullopt;
    }
    return t.first();
}

// Keeps the matches on the given page whose baseline is within 0.02 cm of base, then requires
// exactly one.
std::optional<Trovato> Documento::Su(const QString& frase, double base, int pagina) const {
    QList<Trovato> t;
    for (const Trovato& x : Cerca(frase))
        if (x.pagina == pagina && std::abs(x.base - base) < 0.02)
            t.append(x);
    if (t.size() != 1) {
        qWarning("\"%s\" found %d times at %g cm on page %d", qPrintable(frase), int(t.size()), base, pagina);
        return std::nullopt;
    }
    return t.first();
}

// The baseline is computed per word as in Cerca. Words of different heights on one line land a
// little apart, hence the 0.02 cm tolerance. The result is ordered left to right by xMin.
QStringList Documento::RigaA(int pagina, double base) const {
    QList<const Parola*> trovate;
    for (const Parola& p : parole) {
        const double discesa = (p.yMax - p.yMin) * 0.212 / (0.905 + 0.212);
        if (p.pagina == pagina && std::abs(Centimetri(altezza - (p.yMax - discesa)) - base) < 0.02)
            trovate.append(&p);
    }
    std::sort(trovate.begin(), trovate.end(), [](const Parola* a, const Parola* b) { return a->xMin < b->xMin; });
    QStringList esito;
    for (const Parola* p : trovate)
        esito.append(p->testo);
    return esito;
}

// Error output is merged into the returned text. A run that does not finish in 60 s, or cannot
// start, returns a message instead of output. codice is -1 then, or after a crash. codice may be
// null.
QString Esegui(const QString& programma, const QStringList& argomenti, int* codice) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(programma, argomenti);
    if (!p.waitForFinished(60000)) {
        if (codice)
            *codice = -1;
        return QStringLiteral("%1 did not finish").arg(programma);
    }
    if (codice)
        *codice = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return QString::fromUtf8(p.readAll());
}

// Only a zero exit status from qpdf --check passes. A timeout or crash gives -1 and fails.
bool QpdfPassa(const QString& file, QString* uscita) {
    int codice = 0;
    const QString testo = Esegui(QStringLiteral("qpdf"), {QStringLiteral("--check"), file}, &codice);
    if (uscita)
        *uscita = testo;
    return codice == 0;
}

QString Decodifica(QString s) {
    s.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    s.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    s.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    s.replace(QStringLiteral("&apos;"), QStringLiteral("'"));
    // "&amp;" is decoded last so that "&amp;lt;" becomes "&lt;" and not "<".
    s.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return s;
}

// On either failure errore is set and the Documento is returned as built so far. When pdftotext
// fails, grezzo is already filled.
Documento Leggi(const QString& file) {
    Documento d;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) {
        d.errore = QStringLiteral("cannot open %1").arg(file);
        return d;
    }
    d.grezzo = f.readAll();
    int codice = 0;
    const QString html =
        Esegui(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), file, QStringLiteral("-")}, &codice);
    if (codice != 0) {
        d.errore = html;
        return d;
    }
    // A line holding a page tag counts one more page, a line holding a word tag adds one word, and
    // all other lines are ignored. Each word takes the page count reached so far as its page.
    static const QRegularExpression pagina(QStringLiteral(R"re(<page width="([0-9.]+)" height="([0-9.]+)">)re"));
    static const QRegularExpression parola(QStringLiteral(
        R"re(<word xMin="([-0-9.]+)" yMin="([-0-9.]+)" xMax="([-0-9.]+)" yMax="([-0-9.]+)">([^<]*)</word>)re"));
    for (const QString& riga : html.split(QLatin1Char('\n'))) {
        if (const auto m = pagina.match(riga); m.hasMatch()) {
            ++d.pagine;
            // altezza is overwritten at each page, so it ends as the last page's height and serves
            // every page.
            d.altezza = m.captured(2).toDouble();
        } else if (const auto w = parola.match(riga); w.hasMatch()) {
            d.parole.append({d.pagine, w.captured(1).toDouble(), w.captured(2).toDouble(), w.captured(3).toDouble(),
                             w.captured(4).toDouble(), Decodifica(w.captured(5))});
        }
    }
    return d;
}

// Latin-1 maps each byte to one character, so the raw file is searched byte for byte. Only drawing
// operators stored as plain text can match. Each match's first four captures become a Tratto.
QList<Tratto> Cerca(const QByteArray& grezzo, const QRegularExpression& re) {
    QList<Tratto> esito;
    auto it = re.globalMatch(QString::fromLatin1(grezzo));
    while (it.hasNext()) {
        const auto m = it.next();
        esito.append(
            {m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(), m.captured(4).toDouble()});
    }
    return esito;
}

bool Contiene(const QList<Tratto>& tratti, double a, double b, double c, double d) {
    // Numbers are written to 3 decimals from single-precision points.
    const auto vicino = [](double x, double cm) { return std::abs(x - Punti(cm)) < 0.003; };
    for (const Tratto& t : tratti)
        if (vicino(t.a, a) && vicino(t.b, b) && vicino(t.c, c) && vicino(t.d, d))
            return true;
    return false;
}

// Matches a single stroked segment written as "x y m", "x y l" and "S", each ending in CR LF. The
// expected coordinates are in cm and are compared after Punti.
bool HaLinea(const Documento& d, double x1, double y1, double x2, double y2) {
    static const QRegularExpression re(
        QStringLiteral("([-0-9.]+) ([-0-9.]+) m\\r\\n([-0-9.]+) ([-0-9.]+) l\\r\\nS\\r\\n"));
    return Contiene(Cerca(d.grezzo, re), x1, y1, x2, y2);
}

// Matches a stroked rectangle whose "re" line follows an "n" line, with values given in cm like
// HaLinea's.
bool HaRettangolo(const Documento& d, double x, double y, double w, double h) {
    static const QRegularExpression re(
        QStringLiteral("n\\r\\n([-0-9.]+) ([-0-9.]+) ([-0-9.]+) ([-0-9.]+) re\\r\\nS\\r\\n"));
    return Contiene(Cerca(d.grezzo, re), x, y, w, h);
}

// Walks every stream in the raw file. Each stream with no /Subtype between the preceding " obj"
// and its keyword counts as the next page's content. Its operators are then tokenised, with
// numbers and names kept as operands until an operator consumes them. Subpaths are collected and
// turned into figures, curves, segments and polylines when a paint operator arrives.
Disegno LeggiDisegno(const QByteArray& grezzo) {
    Disegno esito;
    int pagina = 0;
    qsizetype da = 0;
    const QByteArray chiave = "stream";
    while (true) {
        qsizetype inizio = grezzo.indexOf(chiave, da);
        if (inizio < 0)
            break;
        // Skip "endstream".
        if (inizio >= 3 && grezzo.mid(inizio - 3, 3) == "end") {
            da = inizio + chiave.size();
            continue;
        }
        const qsizetype oggetto = grezzo.lastIndexOf(" obj", inizio);
        const QByteArray dizionario = grezzo.mid(oggetto, inizio - oggetto);
        qsizetype dati = inizio + chiave.size();
        // Skips the line breaks after the keyword so the data starts at its first content byte.
        while (dati < grezzo.size() && (grezzo[dati] == '\r' || grezzo[dati] == '\n'))
            ++dati;
        const qsizetype fine = grezzo.indexOf("endstream", dati);
        if (fine < 0)
            break;
        // 9 is the length of "endstream".
        da = fine + 9;
        // Skipped streams do not advance the page count.
        if (dizionario.contains("/Subtype"))
            continue; // a form object or an image
        ++pagina;

        const QByteArray flusso = grezzo.mid(dati, fine - dati);
        QList<double> numeri;
        QStringList operandi; // the raw operand texts, for colours
        struct Sotto {
            QList<QPointF> punti;
            bool rettangolo = false;
            bool curva = false;
            QRectF rett;
        };
        QList<Sotto> percorso;
        // The fill colour is held as operator text and the dash state as a flag, both starting
        // afresh for each stream.
        QString riempimento = QStringLiteral("0 g");
        bool tratteggio = false;
        const auto cm = [](double pt) { return Centimetri(pt); };
        // traccia means stroke, riempi fill, chiudi close each subpath first. Rectangles always
        // become figures carrying both flags and the current fill. Curves become bounding boxes of
        // all their points, control points included, whether stroked or not. Straight subpaths are
        // recorded only when stroked. The path is emptied afterwards.
        const auto dipingi = [&](bool traccia, bool riempi, bool chiudi) {
            for (Sotto& s : percorso) {
                if (s.rettangolo) {
                    esito.figure.append({pagina, cm(s.rett.x()), cm(s.rett.y()), cm(s.rett.width()),
                                         cm(s.rett.height()), traccia, riempi, riempimento});
                    continue;
                }
                if (chiudi && !s.punti.isEmpty())
                    s.punti.append(s.punti.first());
                if (s.curva) {
                    // The ±1e9 start makes the first point set both bounds.
                    Curva c{pagina, 1e9, 1e9, -1e9, -1e9};
                    for (const QPointF& p : s.punti) {
                        c.xMin = std::min(c.xMin, cm(p.x()));
                        c.yMin = std::min(c.yMin, cm(p.y()));
                        c.xMax = std::max(c.xMax, cm(p.x()));
                        c.yMax = std::max(c.yMax, cm(p.y()));
                    }
                    esito.curve.append(c);
                    continue;
                }
                if (!traccia)
                    continue;
                for (qsizetype i = 1; i < s.punti.size(); ++i)
                    esito.segmenti.append({pagina, cm(s.punti[i - 1].x()), cm(s.punti[i - 1].y()), cm(s.punti[i].x()),
                                           cm(s.punti[i].y()), tratteggio});
                // m, l, l gives 3 points, hence 2 segments and 1 polyline; m then a single l gives
                // only a segment.
                if (s.punti.size() > 2) {
                    Spezzata z{pagina, {}};
                    for (const QPointF& p : s.punti)
                        z.punti.append(QPointF(cm(p.x()), cm(p.y())));
                    esito.spezzate.append(z);
                }
            }
            percorso.clear();
        };
        qsizetype i = 0;
        while (i < flusso.size()) {
            const char c = flusso[i];
            if (c == ' ' || c == '\r' || c == '\n' || c == '\t') {
                ++i;
            } else if (c == '(') { // a string, with nested brackets and escapes
                int livello = 0;
                for (; i < flusso.size(); ++i) {
                    if (flusso[i] == '\\') {
                        ++i;
                        continue;
                    }
                    livello += flusso[i] == '(' ? 1 : flusso[i] == ')' ? -1 : 0;
                    if (livello == 0)
                        break;
                }
                ++i;
            } else if (c == '[') {
                // An array, such as a dash pattern, is kept as one operand text with its brackets,
                // e.g. "[3 2]".
                const qsizetype chiusa = flusso.indexOf(']', i);
                operandi.append(QString::fromLatin1(flusso.mid(i, chiusa + 1 - i)));
                i = chiusa + 1;
            } else {
                // A token runs until whitespace, "(" or "[". Numbers go to both lists and names
                // starting with "/" only to operandi.
                qsizetype j = i;
                while (j < flusso.size() && !QByteArray(" \r\n\t([").contains(flusso[j]))
                    ++j;
                const QByteArray parola = flusso.mid(i, j - i);
                i = j;
                bool numero = false;
                const double v = parola.toDouble(&numero);
                if (numero || parola.startsWith('/')) {
                    if (numero)
                        numeri.append(v);
                    operandi.append(QString::fromLatin1(parola));
                    continue;
                }
                // n(k) is the k-th number from the end, and QList::value gives 0 when it is out of
                // range. "1 2 3 4 re" gives n(4)=1, n(3)=2, n(2)=3, n(1)=4, so QRectF(1, 2, 3, 4).
                const auto n = [&](qsizetype k) { return numeri.value(numeri.size() - k); };
                if (parola == "m") {
                    percorso.append({{QPointF(n(2), n(1))}, false, false, {}});
                } else if (parola == "l" && !percorso.isEmpty()) {
                    percorso.last().punti.append(QPointF(n(2), n(1)));
                } else if (parola == "c" && !percorso.isEmpty()) {
                    percorso.last().curva = true;
                    // "c" takes six numbers. k = 3 picks n(6), n(5) first, so the three points are
                    // appended in stream order.
                    for (int k = 3; k >= 1; --k)
                        percorso.last().punti.append(QPointF(n(2 * k), n(2 * k - 1)));
                } else if (parola == "re") {
                    percorso.append({{}, true, false, QRectF(n(4), n(3), n(2), n(1))});
                } else if (parola == "h") {
                    if (!percorso.isEmpty() && !percorso.last().punti.isEmpty())
                        percorso.last().punti.append(percorso.last().punti.first());
                } else if (parola == "S") {
                    dipingi(true, false, false);
                } else if (parola == "s") {
                    dipingi(true, false, true);
                } else if (parola == "f" || parola == "F" || parola == "f*") {
                    dipingi(false, true, true);
                } else if (parola == "B" || parola == "B*") {
                    dipingi(true, true, false);
                } else if (parola == "b" || parola == "b*") {
                    dipingi(true, true, true);
                } else if (parola == "n") {
                    percorso.clear();
                } else if (parola == "g" || parola == "rg") {
                    // "g" takes the last operand and "rg" the last three, joined with the
                    // operator: "1 0 0 rg" is stored as "1 0 0 rg".
                    riempimento =
                        (operandi.mid(operandi.size() - (parola == "g" ? 1 : 3)) << QString::fromLatin1(parola))
                            .join(QLatin1Char(' '));
                } else if (parola == "d") {
                    // The dash array is the second operand from the end, before the phase. An
                    // empty array means solid: "[3 2] 0 d" sets dashed, and "[] 0 d" clears it.
                    tratteggio = operandi.size() >= 2 && operandi[operandi.size() - 2] != QStringLiteral("[ ]") &&
                                 operandi[operandi.size() - 2] != QStringLiteral("[]");
                }
                // Every operator clears the operands, including ones not handled here.
                numeri.clear();
                operandi.clear();
            }
        }
    }
    return esito;
}

// Returns whether any part of the segment lies in the closed rectangle. Each pair (p, q) stands
// for one edge and narrows [t0, t1]. Take (0,0)-(2,0) against left 1, right 2, top -1, bottom 1.
// The left edge gives t0 = 0.5 and the right t1 = 1. dy = 0 with both q ≥ 0 passes, so the result
// is true.
bool SegmentoNelRettangolo(double x1, double y1, double x2, double y2, const QRectF& r) {
    // Liang-Barsky clipping of the segment against the rectangle.
    double t0 = 0, t1 = 1;
    const double dx = x2 - x1, dy = y2 - y1;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x1 - r.left(), r.right() - x1, y1 - r.top(), r.bottom() - y1};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return false;
    }
    return true;
}

QRectF Riquadro(const Documento& d, const Parola& p) {
    // The word box is taken into the same turned-around cm frame as LeggiDisegno's output, so the
    // two can be compared directly.
    return QRectF(QPointF(Centimetri(p.xMin), Centimetri(d.altezza - p.yMax)),
                  QPointF(Centimetri(p.xMax), Centimetri(d.altezza - p.yMin)));
}

// Each word, grown by margine, must stay on a page 21 cm wide and the PDF's height. It must cross
// no segment and not reach a curve's bounding box. It must overlap no later word by more than
// 0.005 cm both ways; each pair is checked once. A word inside a box must keep margineRiquadri
// from its edges, and one outside must not reach it.
QStringList TestiCheToccano(const Documento& d, const Disegno& g, double margine, double margineRiquadri) {
    QStringList guasti;
    const double larghezzaPagina = 21.0, altezzaPagina = Centimetri(d.altezza);
    for (qsizetype w = 0; w < d.parole.size(); ++w) {
        const Parola& p = d.parole[w];
        const QRectF r = Riquadro(d, p);
        const QString chi = QStringLiteral("\"%1\" (page %2, %3-%4 x %5-%6 cm)")
                                .arg(p.testo)
                                .arg(p.pagina)
                                .arg(r.left(), 0, 'f', 3)
                                .arg(r.right(), 0, 'f', 3)
                                .arg(r.top(), 0, 'f', 3)
                                .arg(r.bottom(), 0, 'f', 3);
        const QRectF largo = r.adjusted(-margine, -margine, margine, margine);
        if (largo.left() < 0 || largo.top() < 0 || largo.right() > larghezzaPagina || largo.bottom() > altezzaPagina)
            guasti << chi + QStringLiteral(" leaves the page");
        for (const Segmento& s : g.segmenti)
            if (s.pagina == p.pagina && SegmentoNelRettangolo(s.x1, s.y1, s.x2, s.y2, largo))
                guasti << chi + QStringLiteral(" touches the rule %1,%2 - %3,%4")
                                    .arg(s.x1, 0, 'f', 3)
                                    .arg(s.y1, 0, 'f', 3)
                                    .arg(s.x2, 0, 'f', 3)
                                    .arg(s.y2, 0, 'f', 3);
        for (const Figura& f : g.figure) {
            if (f.pagina != p.pagina)
                continue;
            const QRectF rett(f.x, f.y, f.larghezza, f.altezza);
            const QString nome = QStringLiteral(" the box %1,%2 %3 x %4")
                                     .arg(f.x, 0, 'f', 3)
                                     .arg(f.y, 0, 'f', 3)
                                     .arg(f.larghezza, 0, 'f', 3)
                                     .arg(f.altezza, 0, 'f', 3);
            // Box 0–5 cm, word 0.1–1 cm, margineRiquadri 0.2: the word is inside, but grown to
            // -0.1 it is not, so it is reported as too close.
            if (rett.contains(r)) {
                if (!rett.contains(r.adjusted(-margineRiquadri, -margineRiquadri, margineRiquadri, margineRiquadri)))
                    guasti << chi + QStringLiteral(" is too close to the edges of") + nome;
            } else if (rett.intersects(largo)) {
                guasti << chi + QStringLiteral(" touches") + nome;
            }
        }
        for (const Curva& c : g.curve)
            if (c.pagina == p.pagina && QRectF(QPointF(c.xMin, c.yMin), QPointF(c.xMax, c.yMax)).intersects(largo))
                guasti << chi + QStringLiteral(" touches a curve");
        for (qsizetype v = w + 1; v < d.parole.size(); ++v) {
            const Parola& q = d.parole[v];
            if (q.pagina == p.pagina && Riquadro(d, q).intersected(r).width() > 0.005 &&
                Riquadro(d, q).intersected(r).height() > 0.005)
                guasti << chi + QStringLiteral(" overlaps \"%1\"").arg(q.testo);
        }
    }
    return guasti;
}

// A forked child takes the lock and holds it. The pronto pipe carries one byte, 'y' or 'n',
// telling whether it got the lock. The child then blocks reading fine_ until the parent closes its
// write end in Rilascia, which gives end of file.
AltroProgramma::AltroProgramma(const QString& file, Blocco tipo) {
    const QByteArray nome = QFile::encodeName(file);
    int pronto[2];
    if (::pipe(pronto) != 0)
        return;
    if (::pipe(fine_) != 0) {
        ::close(pronto[0]);
        ::close(pronto[1]);
        return;
    }
    pid_ = ::fork();
    if (pid_ == 0) {
        ::close(pronto[0]);
        ::close(fine_[1]);
        // F_WRLCK needs a descriptor opened for writing, while the flock kinds work on a read-only
        // one.
        const int fd = ::open(nome.constData(), tipo == Blocco::Fcntl ? O_RDWR : O_RDONLY);
        bool preso = false;
        if (fd >= 0) {
            if (tipo == Blocco::Fcntl) {
                struct flock l {};
                l.l_type = F_WRLCK;
                l.l_whence = SEEK_SET;
                // F_SETLK does not wait: it fails at once if a conflicting lock is held. A zero
                // l_start and l_len cover the whole file.
                preso = ::fcntl(fd, F_SETLK, &l) == 0;
            } else {
                // Flock takes an exclusive lock and any other kind a shared one. Without LOCK_NB,
                // flock waits until it gets the lock, and the parent's read waits with it.
                preso = ::flock(fd, tipo == Blocco::Flock ? LOCK_EX : LOCK_SH) == 0;
            }
        }
        const char esito = preso ? 'y' : 'n';
        [[maybe_unused]] const auto scritti = ::write(pronto[1], &esito, 1);
        char c;
        // fd is never closed, so the lock lasts until _exit.
        [[maybe_unused]] const auto letti = ::read(fine_[0], &c, 1); // until the parent closes its end
        ::_exit(0);
    }
    ::close(pronto[1]);
    ::close(fine_[0]);
    char c = 'n';
    // Only a successful fork and a 'y' give preso_. A child that exits before writing makes read
    // return 0.
    preso_ = pid_ > 0 && ::read(pronto[0], &c, 1) == 1 && c == 'y';
    ::close(pronto[0]);
}

// Closing the write end ends the child's read, so it exits and drops the lock. waitpid reaps it,
// and pid_ = -1 makes a second call do nothing.
void AltroProgramma::Rilascia() {
    if (pid_ > 0) {
        ::close(fine_[1]);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
}

} // namespace lettura
