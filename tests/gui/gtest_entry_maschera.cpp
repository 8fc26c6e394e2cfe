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

namespace {

// A key sequence typed into a box as a string: digits, separators, and "<"
// for Backspace; other characters as Tasto::Altro.
Casella Scrivi(Casella c, std::string_view maschera, std::string_view tasti) {
    for (const char ch : tasti) {
        Tasto t = Tasto::Altro;
        if (ch >= '0' && ch <= '9')
            t = Tasto::Cifra;
        else if (SeparatoreDigitabile(ch))
            t = Tasto::Separatore;
        else if (ch == '<')
            t = Tasto::Backspace;
        c = PremiTasto(c, t, maschera, ch).casella;
    }
    return c;
}

} // namespace

// A separator closes the part typed so far with a leading zero and goes on
// to the next one; right after a part filled by its own digits it does nothing.
TEST(Maschera, SeparatorsCompleteThePartAndMoveOn) {
    struct Caso {
        Casella prima;
        std::string_view maschera;
        std::string_view tasti;
        std::string testo;
        int cursore;
    };
    const std::vector<Caso> casi = {
        {{"07.12.00", 0, 8}, MascheraOra, "7.30", "07.30.00", 6},
        {{"07.12.00", 0, 8}, MascheraOra, "7:30", "07.30.00", 6},
        {{"07.12.00", 0, 8}, MascheraOra, "07.30", "07.30.00", 6}, // "." right after a full hour: nothing
        {{"07.12.00", 0, 8}, MascheraOra, "7,5,9,", "07.05.09", 8},
        {{"07.12.00", 0, 8}, MascheraOra, "13-4", "13.40.00", 4}, // the minutes' own zero stays
        {{"07.12.00", 0, 8}, MascheraOra, "730", "73.00.00", 4},  // no separator: typed over as always
        {{"07.12.00", 0, 8}, MascheraOra, ".", "07.12.00", 0},    // over the selection: nothing yet
        {{"07.12.00", 3, 0}, MascheraOra, "5.", "07.05.00", 6},   // into the minutes, then closed
        {{"07.12.00", 4, 0}, MascheraOra, ".", "07.12.00", 6},    // nothing typed: only moves on
        {{"07.12.00", 0, 8}, MascheraOra, "7..", "07.00.00", 3},  // a second "." stays in the minutes
        {{"07.12.00", 0, 8}, MascheraOra, "1.2.3.", "01.02.03", 8},
        {{"07.12.00", 0, 8}, MascheraOra, "7<.", "00.00.00", 0}, // Backspace forgets what was typed
        {{"06/03/2008", 0, 10}, MascheraData, "5/3", "05/3 /    ", 4},
        {{"06/03/2008", 0, 10}, MascheraData, "5/3/", "05/03/    ", 6},
        {{"06/03/2008", 0, 10}, MascheraData, "5-3-2009", "05/03/2009", 10},
        {{"06/03/2008", 0, 10}, MascheraData, "5.3.", "05/03/    ", 6},
        {{"06/03/2008", 0, 10}, MascheraData, "05/03/2009/", "05/03/2009", 10},
        {{"06/03/2008", 0, 10}, MascheraData, "5/3/8/", "05/03/8   ", 10}, // a year is never guessed
    };
    for (const Caso& k : casi) {
        const Casella c = Scrivi(k.prima, k.maschera, k.tasti);
        EXPECT_EQ(c.testo, k.testo) << k.prima.testo << " + " << k.tasti;
        EXPECT_EQ(c.cursore, k.cursore) << k.prima.testo << " + " << k.tasti;
    }
    // A separator is a key of the box, never a beep.
    const EsitoTasto e = PremiTasto({"07.12.00", 1, 0, 1}, Tasto::Separatore, MascheraOra);
    EXPECT_TRUE(e.consumato);
    EXPECT_FALSE(e.beep);
    for (const char c : std::string_view(".:,/-"))
        EXPECT_TRUE(SeparatoreDigitabile(c));
    for (const char c : std::string_view(" ;+a0"))
        EXPECT_FALSE(SeparatoreDigitabile(c));
}

// Enter and leaving the box close the part being typed, as a separator does.
TEST(Maschera, EnterClosesThePartBeingTyped) {
    const auto chiusa = [](Casella c, std::string_view m, std::string_view tasti) {
        return CompletaParte(Scrivi(c, m, tasti), m).testo;
    };
    EXPECT_EQ(chiusa({"07.12.00", 0, 8}, MascheraOra, "7"), "07.00.00");
    EXPECT_EQ(chiusa({"07.12.00", 0, 8}, MascheraOra, "7.3"), "07.03.00");
    EXPECT_EQ(chiusa({"07.12.00", 0, 8}, MascheraOra, "14"), "14.00.00");
    EXPECT_EQ(chiusa({"06/03/2008", 0, 10}, MascheraData, "5/3"), "05/03/    ");
    // A caret merely put inside a value changes nothing: only typed digits count.
    EXPECT_EQ(CompletaParte({"07.12.00", 4, 0, 0}, MascheraOra).testo, "07.12.00");
    EXPECT_EQ(CompletaParte({"07.12.00", 0, 8, 0}, MascheraOra).testo, "07.12.00");
}

TEST(Maschera, ShortDateTakesTheProposedMonthAndYear) {
    const std::pair<std::string_view, std::string_view> casi[] = {
        {"05/03/    ", "05/03/2008"}, {"5 /3 /    ", "05/03/2008"}, {"05/  /    ", "05/11/2008"},
        {"5 /  /    ", "05/11/2008"}, {"05/03/2010", "05/03/2010"}, {"  /  /    ", "  /  /    "},
        {"  /03/    ", "  /03/    "}, // no day: nothing is guessed
        {"05/03/20  ", "05/03/20  "}, // a year begun is the user's
        {"5/3/2008", "5/3/2008"},     // not the box's form
    };
    for (const auto& [testo, atteso] : casi)
        EXPECT_EQ(CompletaData(testo, "27/11/2008"), atteso) << testo;
}

TEST(Maschera, WrongPartOfARefusedValue) {
    struct Caso {
        std::string_view testo;
        std::string_view maschera;
        std::optional<Parte> parte;
    };
    const std::vector<Caso> casi = {
        {"07.30.00", MascheraOra, std::nullopt},
        {"23.59.59", MascheraOra, std::nullopt},
        {"73.00.00", MascheraOra, Parte{0, 2}},
        {"25.00.00", MascheraOra, Parte{0, 2}},
        {"08.60.00", MascheraOra, Parte{3, 2}},
        {"08.00.61", MascheraOra, Parte{6, 2}},
        {"0x.00.00", MascheraOra, Parte{0, 2}},
        {"7.30.00", MascheraOra, Parte{0, 7}}, // not the box's form: all of it
        {"05/03/2008", MascheraData, std::nullopt},
        {"29/02/2008", MascheraData, std::nullopt},
        {"29/02/2009", MascheraData, Parte{0, 2}},
        {"31/04/2008", MascheraData, Parte{0, 2}},
        {"00/04/2008", MascheraData, Parte{0, 2}},
        {"31/13/2008", MascheraData, Parte{3, 2}}, // the month first: the day depends on it
        {"05/00/2008", MascheraData, Parte{3, 2}},
        {"05/03/0000", MascheraData, Parte{6, 4}},
        {"05/03/20  ", MascheraData, Parte{6, 4}},
        {"  /03/2008", MascheraData, Parte{0, 2}},
        {"05/  /    ", MascheraData, Parte{3, 2}},
    };
    for (const Caso& k : casi)
        EXPECT_EQ(ParteErrata(k.testo, k.maschera), k.parte) << k.testo;
}

// The part of a refused value the form selects is replaced alone; any other
// selection is typed over from the caret to the end.
TEST(Maschera, TypingOverTheMarkedPartReplacesOnlyIt) {
    Casella c{"25.30.00", 0, 2};
    c.parte = true;
    c = Scrivi(c, MascheraOra, "15");
    EXPECT_EQ(c.testo, "15.30.00");
    EXPECT_EQ(c.cursore, 2); // the caret stays in the part
    Casella d{"31/02/2008", 0, 2};
    d.parte = true;
    d = Scrivi(d, MascheraData, "5/");
    EXPECT_EQ(d.testo, "05/02/2008");
    EXPECT_EQ(d.cursore, 2);
    Casella e{"08.60.00", 3, 2};
    e.parte = true;
    e = Scrivi(e, MascheraOra, "4");
    EXPECT_EQ(e.testo, "08.40.00");
    EXPECT_FALSE(e.parte) << "only the first digit replaces the part";
    EXPECT_EQ(Scrivi({"08.60.15", 3, 2}, MascheraOra, "4").testo, "08.40.00");
}

// A whole date typed over the marked month never reaches the year: once the
// part is full the other digits only beep, until the caret moves another way.
TEST(Maschera, TypingOverTheMarkedPartNeverChangesTheOthers) {
    Casella c{"04/13/2026", 3, 2};
    c.parte = true;
    c = Scrivi(c, MascheraData, "11/1");
    EXPECT_EQ(c.testo, "04/11/2026");
    const EsitoTasto oltre = PremiTasto(c, Tasto::Cifra, MascheraData, '2');
    EXPECT_TRUE(oltre.beep);
    EXPECT_EQ(oltre.casella.testo, "04/11/2026");
    // The marked year takes four digits and nothing after them.
    Casella anno{"30/11/4020", 6, 4};
    anno.parte = true;
    EXPECT_EQ(Scrivi(anno, MascheraData, "2026/11").testo, "30/11/2026");
    // One digit and a separator close the part with its leading zero.
    Casella giorno{"32/11/2026", 0, 2};
    giorno.parte = true;
    EXPECT_EQ(Scrivi(giorno, MascheraData, "4/12").testo, "04/11/2026");
    // An arrow ends the marked part's hold: typing goes on as usual.
    Casella dopo = Scrivi(giorno, MascheraData, "04");
    dopo = PremiTasto(dopo, Tasto::Destra, MascheraData).casella;
    EXPECT_EQ(Scrivi(dopo, MascheraData, "12").testo, "04/12/2026");
}
