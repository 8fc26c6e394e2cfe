// The masked date and time boxes: typing over, Backspace, Delete and the
// arrows, as the user meets them.
#include "entry/Maschera.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tempix;

namespace {

struct Passo {
    Tasto tasto;
    char cifra = '0';
};

// Applies keys in sequence the way the box does: consumed keys change the
// box, unconsumed ones are left to the widget (here: caret moved by one).
Casella Digita(Casella c, std::string_view maschera, const std::vector<Passo>& passi, int* beeps = nullptr) {
    for (const Passo& p : passi) {
        const EsitoTasto e = PremiTasto(c, p.tasto, maschera, p.cifra);
        if (e.beep && beeps)
            ++*beeps;
        c = e.casella;
    }
    return c;
}

std::vector<Passo> Cifre(std::string_view s) {
    std::vector<Passo> v;
    for (char ch : s)
        v.push_back({Tasto::Cifra, ch});
    return v;
}

} // namespace

TEST(Maschera, DigitOverSelectedTimeRestartsFromEmptyMask) {
    Casella c{"07.12.00", 0, 8};
    EsitoTasto e = PremiTasto(c, Tasto::Cifra, MascheraOra, '0');
    EXPECT_TRUE(e.consumato);
    EXPECT_EQ(e.casella.testo, "00.00.00");
    EXPECT_EQ(e.casella.cursore, 1);
    EXPECT_EQ(e.casella.selezione, 0);
    e = PremiTasto(e.casella, Tasto::Cifra, MascheraOra, '8');
    EXPECT_EQ(e.casella.testo, "08.00.00");
    EXPECT_EQ(e.casella.cursore, 3) << "the caret skips the '.' before the minutes";
}

TEST(Maschera, DateTypedOverSelectionJumpsBothSeparators) {
    Casella c{std::string(MascheraData), 0, 10};
    c = Digita(c, MascheraData, Cifre("05032008"));
    EXPECT_EQ(c.testo, "05/03/2008");
    EXPECT_EQ(c.cursore, 10);
    // Part-way: after the month the caret already stands past the second "/".
    Casella d = Digita({std::string(MascheraData), 0, 10}, MascheraData, Cifre("0503"));
    EXPECT_EQ(d.testo, "05/03/    ");
    EXPECT_EQ(d.cursore, 6);
}

TEST(Maschera, TypingWithoutSelectionOverwritesOneCharacterOnly) {
    Casella c = Digita({"07.12.00", 3, 0}, MascheraOra, Cifre("45"));
    EXPECT_EQ(c.testo, "07.45.00");
    EXPECT_EQ(c.cursore, 6);
    // At the very end the last character is typed over again, never appended.
    c = Digita({"07.12.00", 8, 0}, MascheraOra, Cifre("9"));
    EXPECT_EQ(c.testo, "07.12.09");
    EXPECT_EQ(c.cursore, 8);
}

// A click can put the caret right before a separator; typing there goes on
// into the next field instead of overwriting the separator.
TEST(Maschera, DigitBeforeSeparatorTypesIntoTheNextField) {
    Casella c = Digita({"07.12.00", 2, 0}, MascheraOra, Cifre("4"));
    EXPECT_EQ(c.testo, "07.42.00");
    EXPECT_EQ(c.cursore, 4);
    Casella d = Digita({"05/03/2008", 5, 0}, MascheraData, Cifre("19"));
    EXPECT_EQ(d.testo, "05/03/1908");
    EXPECT_EQ(d.cursore, 8);
}

TEST(Maschera, PartialSelectionResetsFromCaretToEnd) {
    Casella c = Digita({"07.12.34", 3, 2}, MascheraOra, Cifre("5"));
    EXPECT_EQ(c.testo, "07.50.00");
    Casella d = Digita({"05/03/2008", 3, 2}, MascheraData, Cifre("1"));
    EXPECT_EQ(d.testo, "05/1 /    ");
}

TEST(Maschera, Backspace) {
    struct Caso {
        Casella prima;
        std::string_view maschera;
        std::string testo;
        int cursore;
    };
    const std::vector<Caso> casi = {
        {{"07.12.00", 3, 0}, MascheraOra, "00.12.00", 1},      // right after "." it turns the hour digit
        {{"07.12.00", 5, 0}, MascheraOra, "07.10.00", 4},      // plain digit
        {{"07.12.00", 0, 0}, MascheraOra, "07.12.00", 0},      // at the start: nothing
        {{"07.12.00", 0, 8}, MascheraOra, "07.12.00", 0},      // fully selected: unchanged
        {{"05/03/2008", 6, 0}, MascheraData, "05/00/2008", 4}, // after "/" in a date
        {{"05/03/2008", 10, 0}, MascheraData, "05/03/2000", 9},
    };
    for (const Caso& k : casi) {
        const EsitoTasto e = PremiTasto(k.prima, Tasto::Backspace, k.maschera);
        EXPECT_TRUE(e.consumato);
        EXPECT_FALSE(e.beep);
        EXPECT_EQ(e.casella.testo, k.testo) << k.prima.testo << " @" << k.prima.cursore;
        EXPECT_EQ(e.casella.cursore, k.cursore) << k.prima.testo << " @" << k.prima.cursore;
    }
    // A fully selected box keeps its selection too.
    EXPECT_EQ(PremiTasto({"07.12.00", 0, 8}, Tasto::Backspace, MascheraOra).casella.selezione, 8);
}

TEST(Maschera, Delete) {
    struct Caso {
        Casella prima;
        std::string_view maschera;
        std::string testo;
        int cursore;
    };
    const std::vector<Caso> casi = {
        {{"05/03/2008", 0, 10}, MascheraData, "  /  /    ", 0}, // whole box: back to the mask
        {{"07.12.00", 0, 8}, MascheraOra, "00.00.00", 0},
        {{"07.12.34", 1, 0}, MascheraOra, "00.12.34", 1}, // the character after the caret
        {{"07.12.34", 3, 3}, MascheraOra, "07.00.00", 3}, // selection: from the caret to the end
        {{"05/03/2008", 6, 2}, MascheraData, "05/03/    ", 6},
        {{"07.12.34", 8, 0}, MascheraOra, "07.12.34", 8}, // past the end: nothing
        {{"07.12.34", 2, 0}, MascheraOra, "07.12.34", 2}, // a separator is never deleted
        {{"05/03/2008", 5, 0}, MascheraData, "05/03/2008", 5},
    };
    for (const Caso& k : casi) {
        const EsitoTasto e = PremiTasto(k.prima, Tasto::Canc, k.maschera);
        EXPECT_TRUE(e.consumato);
        EXPECT_EQ(e.casella.testo, k.testo) << k.prima.testo << " @" << k.prima.cursore;
        EXPECT_EQ(e.casella.cursore, k.cursore);
        EXPECT_EQ(e.casella.selezione, 0);
    }
}

TEST(Maschera, Arrows) {
    struct Caso {
        Casella prima;
        Tasto tasto;
        std::string_view maschera;
        bool consumato;
        int cursore;
    };
    const std::vector<Caso> casi = {
        // Right from after the second "/" of a date with a blank year stays out of the blank part.
        {{"05/03/    ", 6, 0}, Tasto::Destra, MascheraData, true, 6},
        {{"05/    /  ", 4, 0}, Tasto::Destra, MascheraData, true, 3},
        {{"05/03/2008", 1, 0}, Tasto::Destra, MascheraData, true, 3}, // skips the "/"
        {{"05/03/2008", 3, 0}, Tasto::Destra, MascheraData, true, 4},
        {{"05/03/2008", 3, 0}, Tasto::Sinistra, MascheraData, true, 1},
        {{"05/03/2008", 5, 0}, Tasto::Sinistra, MascheraData, true, 4},
        {{"07.12.00", 1, 0}, Tasto::Sinistra, MascheraOra, false, 1}, // to the start: normal effect
        {{"07.12.00", 7, 0}, Tasto::Destra, MascheraOra, false, 7},   // to the end: normal effect
        {{"07.12.00", 4, 0}, Tasto::Su, MascheraOra, true, 4},
        {{"07.12.00", 4, 0}, Tasto::Giu, MascheraOra, true, 4},
    };
    for (const Caso& k : casi) {
        const EsitoTasto e = PremiTasto(k.prima, k.tasto, k.maschera);
        EXPECT_EQ(e.consumato, k.consumato) << k.prima.testo << " @" << k.prima.cursore;
        EXPECT_EQ(e.casella.cursore, k.cursore) << k.prima.testo << " @" << k.prima.cursore;
        EXPECT_EQ(e.casella.testo, k.prima.testo);
        EXPECT_FALSE(e.beep);
    }
}

TEST(Maschera, OtherKeysOnlyBeep) {
    const Casella c{"07.12.00", 2, 0};
    for (Tasto t : {Tasto::Altro}) {
        const EsitoTasto e = PremiTasto(c, t, MascheraOra);
        EXPECT_TRUE(e.consumato);
        EXPECT_TRUE(e.beep);
        EXPECT_EQ(e.casella.testo, c.testo);
    }
    // A "digit" key carrying a non-digit is refused the same way.
    const EsitoTasto e = PremiTasto({"  /  /    ", 0, 0}, Tasto::Cifra, MascheraData, 'a');
    EXPECT_TRUE(e.beep);
    EXPECT_EQ(e.casella.testo, "  /  /    ");
}

TEST(Maschera, ShortTextIsCompletedFromTheMask) {
    const EsitoTasto e = PremiTasto({"07", 1, 0}, Tasto::Cifra, MascheraOra, '3');
    EXPECT_EQ(e.casella.testo, "03.00.00");
    EXPECT_EQ(e.casella.cursore, 3);
    // The caret stays inside the box whatever the widget reported.
    EXPECT_EQ(PremiTasto({"07.12.00", 50, 0}, Tasto::Cifra, MascheraOra, '1').casella.testo, "07.12.01");
}
