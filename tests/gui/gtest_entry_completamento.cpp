// Completion of the service box from the services already used.
#include "finestre/Completamento.h"

#include <gtest/gtest.h>

using namespace tempix;

TEST(Completamento, Table) {
    const QStringList voci = {"Mattina", "Pomeriggio", "Mattina lunga", "Sera"};
    struct Caso {
        QString testo;
        int cursore;
        QString atteso;
        int indice;
        int cursoreAtteso;
        QString scrittoPrima = {}; // what the user had typed before the change
    };
    const Caso casi[] = {
        {"ma", 2, "Mattina", 0, 2, "m"},         // first entry wins, caret after the typed letters
        {"MA", 2, "Mattina", 0, 2, "M"},         // letter case ignored
        {"Matttina", 3, "Mattina", 0, 3, "Ma"},  // a letter typed inside a completed entry
        {"Mattina l", 9, "Mattina lunga", 2, 9, "Mattina"},
        {"Maxttina", 3, "Max", -1, 3, "Ma"}, // no entry: exactly the typed part stays
        {"p", 1, "Pomeriggio", 1, 1},
        {"", 0, "", -1, 0},                  // a cleared box stays clear
        {"era", 0, "era", -1, 0},            // Delete at the start: the text is left alone
        {"se", 99, "Sera", 3, 2, "s"},       // a caret past the end counts as the end
        {"Mattina", 7, "Mattina", -1, 7, "Mattina"},  // Delete of the completed part: no new completion
        {"Mattin", 6, "Mattin", -1, 6, "Mattina"},    // Backspace: what is left stays
        {"Sxra", 2, "Sxra", -1, 2, "Ser"},            // an edit inside the typed part: left alone
    };
    for (const Caso& c : casi) {
        const Completato r = Completa(c.testo, c.cursore, voci, c.scrittoPrima);
        EXPECT_EQ(r.testo, c.atteso) << c.testo.toStdString();
        EXPECT_EQ(r.indice, c.indice) << c.testo.toStdString();
        EXPECT_EQ(r.cursore, c.cursoreAtteso) << c.testo.toStdString();
    }
}

TEST(Completamento, EmptyListKeepsTypedTextAndAccentsFoldCase) {
    EXPECT_EQ(Completa("Notte", 5, {}).testo, "Notte");
    const Completato r = Completa("à", 1, {"Àltro"});
    EXPECT_EQ(r.indice, 0);
    EXPECT_EQ(r.testo, "Àltro");
}
