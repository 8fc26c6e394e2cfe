#pragma once
// Key handling of the fixed-format date and time boxes, as plain functions
// over the box's text, caret and selection, so it can be tested without
// widgets. Positions are 0-based; the caret is the start of the selection.
// A mask's parts ("fields": day, month, year; hours, minutes, seconds) are
// the runs of characters between its separators.
#include <optional>
#include <string>
#include <string_view>

namespace tempix {

inline constexpr std::string_view MascheraData = "  /  /    ";
inline constexpr std::string_view MascheraOra = "00.00.00";

// The separator of a mask: "/" for the date, "." for the times.
char SeparatoreMaschera(std::string_view maschera);

// The characters a user may type to close a part and go on to the next one,
// in either kind of box: "." ":" "," "/" "-".
bool SeparatoreDigitabile(char c);

struct Casella {
    std::string testo;
    int cursore = 0;   // caret, or start of the selection
    int selezione = 0; // length of the selection
    // Digits typed in a row just before the caret, in the part the caret is
    // in; 0 once the caret has moved any other way.
    int scritte = 0;
    // The selection marks the one part of a refused value to correct: typing
    // over it replaces that part only (any other selection is typed over
    // from the caret to the end).
    bool parte = false;
    // While the marked part is typed over: its end. No digit goes past it and
    // the caret does not leave it, so the other parts never change; -1 once
    // the caret has moved any other way.
    int confine = -1;
};

// The keys the boxes treat specially; everything else typed is `Altro`.
enum class Tasto { Cifra, Backspace, Sinistra, Destra, Su, Giu, Canc, Altro, Separatore };

struct EsitoTasto {
    Casella casella;
    bool consumato = false; // false: the key keeps its normal effect
    bool beep = false;
};

// Applies one key to a box with the given mask. `cifra` is the digit typed
// for Tasto::Cifra. Typing always overwrites, so the text keeps the mask's
// length; a text shorter than the mask is first completed from the mask.
// A separator closes the part being typed, completing a two-character part
// with a leading zero ("7" then "." gives 07), and puts the caret at the
// start of the next part; at the start of a part it does nothing, so "07."
// and "7." both go on to the minutes.
EsitoTasto PremiTasto(const Casella& casella, Tasto tasto, std::string_view maschera, char cifra = '0');

// The part being typed closed as a separator closes it, the caret left where
// it is: what Enter and leaving the box do before the value is checked.
Casella CompletaParte(const Casella& casella, std::string_view maschera);

// A date typed short, completed: a day or month of one digit gets its
// leading zero, and once the day is there a blank month and a blank year
// come from `proposta` ("dd/mm/yyyy"), so "5/3" gives 05/03 and the
// proposed year. Any other text comes back as it is.
std::string CompletaData(std::string_view testo, std::string_view proposta);

// The part of a refused date or time to select for the user: the first one
// that is not digits, then a month or an hour out of range, then the year,
// the minutes, the seconds, and the day that the month does not have.
// Nothing when the text is a valid value of that mask.
struct Parte {
    int inizio = 0;
    int lunghezza = 0;
    friend bool operator==(const Parte&, const Parte&) = default;
};
std::optional<Parte> ParteErrata(std::string_view testo, std::string_view maschera);

} // namespace tempix
