// The checks of Mnemonici.h, compiled once for every window test that uses them.
#include "Mnemonici.h"

namespace tempix::prova {

// The first single "&" gives the next character, lowered; "&&" is a literal ampersand and is
// skipped as a pair. "A && &Chiudi" gives 'c'. A final "&" is ignored, and no letter gives a null
// QChar.
QChar LetteraSottolineata(const QString& testo) {
    for (qsizetype i = 0; i + 1 < testo.size(); ++i) {
        if (testo[i] != QLatin1Char('&'))
            continue;
        if (testo[i + 1] == QLatin1Char('&')) {
            ++i;
            continue;
        }
        return testo[i + 1].toLower();
    }
    return {};
}

QString SenzaLettera(QString testo) {
    // The \x01 placeholder protects doubled ampersands: "A&&B &Ok" becomes "A&B Ok".
    testo.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    testo.remove(QLatin1Char('&'));
    testo.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    return testo;
}

// Considers only controls of this window visible within it. Labels go first, so that each buddy's
// letter is known before buttons and fields are judged. Letters are compared after lowering, so
// 'S' and 's' clash. guidati lists fields excused from needing a label.
Mnemonici LeggiMnemonici(QWidget* finestra, const QList<const QWidget*>& guidati) {
    Mnemonici m;
    auto nome = [](const QWidget* w) {
        return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
    };
    // The first owner of a letter keeps it, and each later one is reported naming that owner.
    auto prendi = [&](QChar lettera, const QString& testo, const QWidget* w) {
        if (m.lettere.contains(lettera))
            m.problemi << QStringLiteral("la lettera '%1' di \"%2\" (%3) è già di \"%4\"")
                              .arg(lettera)
                              .arg(SenzaLettera(testo), nome(w), m.lettere.value(lettera));
        else
            m.lettere.insert(lettera, SenzaLettera(testo));
    };
    QList<QWidget*> controlli;
    for (QWidget* w : finestra->findChildren<QWidget*>())
        if (w->window() == finestra && w->isVisibleTo(finestra))
            controlli << w;

    QMap<const QWidget*, QChar> daEtichetta; // control -> letter of the label naming it
    for (QWidget* w : controlli) {
        auto* l = qobject_cast<QLabel*>(w);
        if (!l)
            continue;
        const QChar lettera = LetteraSottolineata(l->text());
        // A label with no buddy but with a letter is reported. A label whose buddy is hidden is
        // skipped entirely.
        if (!l->buddy()) {
            if (!lettera.isNull())
                m.problemi << QStringLiteral("l'etichetta \"%1\" ha una lettera ma non nomina alcun controllo")
                                  .arg(SenzaLettera(l->text()));
            continue;
        }
        if (!l->buddy()->isVisibleTo(finestra))
            continue;
        if (lettera.isNull()) {
            m.problemi
                << QStringLiteral("l'etichetta \"%1\" di %2 non ha una lettera").arg(l->text(), nome(l->buddy()));
            continue;
        }
        daEtichetta.insert(l->buddy(), lettera);
        prendi(lettera, l->text(), l);
    }
    for (QWidget* w : controlli) {
        if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            // A button named by a label with a letter needs no letter of its own.
            if (SenzaLettera(b->text()).trimmed().isEmpty())
                continue; // a picture-only button
            const QChar lettera = LetteraSottolineata(b->text());
            if (!lettera.isNull())
                prendi(lettera, b->text(), b);
            else if (!daEtichetta.contains(b))
                m.problemi << QStringLiteral("\"%1\" (%2) non ha una lettera").arg(b->text(), nome(b));
            continue;
        }
        if (auto* g = qobject_cast<QGroupBox*>(w)) {
            if (const QChar lettera = LetteraSottolineata(g->title()); !lettera.isNull())
                prendi(lettera, g->title(), g);
            continue;
        }
        // A line edit inside a combo or spin box is that box's own editor, so only the box itself
        // is checked.
        const bool dentroUnaCasella =
            qobject_cast<QComboBox*>(w->parentWidget()) || qobject_cast<QAbstractSpinBox*>(w->parentWidget());
        const bool casella = (qobject_cast<QLineEdit*>(w) && !dentroUnaCasella) || qobject_cast<QComboBox*>(w) ||
                             qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QTextEdit*>(w) ||
                             qobject_cast<QPlainTextEdit*>(w);
        // Fields that cannot take focus are exempt.
        if (casella && w->focusPolicy() != Qt::NoFocus && !daEtichetta.contains(w) && !guidati.contains(w))
            m.problemi << QStringLiteral("la casella %1 non è nominata da un'etichetta con una lettera").arg(nome(w));
    }
    return m;
}

// Every problem is reported at once, each on its own indented line under the window's name.
void VerificaMnemonici(QWidget* finestra, const QList<const QWidget*>& guidati) {
    QVERIFY(finestra);
    const Mnemonici m = LeggiMnemonici(finestra, guidati);
    QVERIFY2(m.problemi.isEmpty(),
             qPrintable(finestra->objectName() + QStringLiteral(":\n  ") + m.problemi.join(QStringLiteral("\n  "))));
}

} // namespace tempix::prova
