#pragma once
// The underlined letters (Alt+letter) of a window, checked the same way for
// every window, so a control added later is held to the same rules:
//   - every button, option and check box with a caption has a letter, in its
//     own caption or in the caption of a label that names it (its buddy);
//   - every label that names a control has a letter, and a label with a
//     letter names a control (else the letter would lead nowhere);
//   - every box the user types or chooses in (line edit, combo box, spin
//     box, text area) is named by a label with a letter, unless the test
//     says which control leads to it instead;
//   - no letter is used twice in one window (letter case ignored).
// Hidden controls do not count; disabled ones do (their letter is taken).
// The bodies are in Mnemonici.cpp, compiled once into the test support library.
#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QtTest>

namespace tempix::prova {

// The letter a caption underlines ("Salva e co&ntinua" gives 'n'); a null
// QChar when none ("&&" is a plain "&").
QChar LetteraSottolineata(const QString& testo);

// A caption as shown, without its "&".
QString SenzaLettera(QString testo);

struct Mnemonici {
    QMap<QChar, QString> lettere; // letter -> caption that owns it
    QStringList problemi;
};

// `guidati`: boxes reached through another control (an option whose letter
// moves the focus to them) rather than through a label.
Mnemonici LeggiMnemonici(QWidget* finestra, const QList<const QWidget*>& guidati = {});

// The rules above, as a test: fails with every problem found.
void VerificaMnemonici(QWidget* finestra, const QList<const QWidget*>& guidati = {});

} // namespace tempix::prova
