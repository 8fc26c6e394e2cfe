#pragma once
// Key handling of the fixed-format date and time boxes, as plain functions
// over the box's text, caret and selection, so it can be tested without
// widgets. Positions are 0-based; the caret is the start of the selection.
#include <string>
#include <string_view>

namespace tempix {

inline constexpr std::string_view MascheraData = "  /  /    ";
inline constexpr std::string_view MascheraOra = "00.00.00";

// The separator of a mask: "/" for the date, "." for the times.
char SeparatoreMaschera(std::string_view maschera);

struct Casella {
    std::string testo;
    int cursore = 0;   // caret, or start of the selection
    int selezione = 0; // length of the selection
};

// The keys the boxes treat specially; everything else typed is `Altro`.
enum class Tasto { Cifra, Backspace, Sinistra, Destra, Su, Giu, Canc, Altro };

struct EsitoTasto {
    Casella casella;
    bool consumato = false; // false: the key keeps its normal effect
    bool beep = false;
};

// Applies one key to a box with the given mask. `cifra` is the digit typed
// for Tasto::Cifra. Typing always overwrites, so the text keeps the mask's
// length; a text shorter than the mask is first completed from the mask.
EsitoTasto PremiTasto(const Casella& casella, Tasto tasto, std::string_view maschera, char cifra = '0');

} // namespace tempix
