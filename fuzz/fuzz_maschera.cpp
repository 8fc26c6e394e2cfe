// Any sequence of keys, carets and selections in a date or time box keeps
// the mask's shape: same length, separators in place, only digits or the
// mask's own characters elsewhere, caret and selection inside the text.
#include "FuzzSupporto.h"

#include "entry/Maschera.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

namespace {

void ControllaForma(const tempix::Casella& c, std::string_view maschera) {
    const char sep = tempix::SeparatoreMaschera(maschera);
    FUZZ_CHECK(c.testo.size() == maschera.size());
    for (std::size_t i = 0; i < maschera.size(); ++i) {
        if (maschera[i] == sep)
            FUZZ_CHECK(c.testo[i] == sep);
        else
            FUZZ_CHECK(std::isdigit(static_cast<unsigned char>(c.testo[i])) || c.testo[i] == maschera[i]);
    }
    const int n = static_cast<int>(maschera.size());
    FUZZ_CHECK(c.cursore >= 0 && c.cursore <= n);
    FUZZ_CHECK(c.selezione >= 0 && c.cursore + c.selezione <= n);
    FUZZ_CHECK(c.scritte >= 0 && c.scritte <= c.cursore);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dati, std::size_t n) {
    if (n == 0)
        return 0;
    const std::string_view maschera = (dati[0] & 1) ? tempix::MascheraData : tempix::MascheraOra;
    const int lunghezza = static_cast<int>(maschera.size());
    tempix::Casella c;
    // The box starts from the mask or from a full value, as the forms fill it.
    if (dati[0] & 2)
        c.testo = (dati[0] & 1) ? "05/03/2008" : "07.12.00";
    else
        c.testo = std::string(maschera);
    ControllaForma(c, maschera);

    for (std::size_t i = 1; i < n; ++i) {
        const std::uint8_t b = dati[i];
        const int scelta = b % 11;
        if (scelta == 8) { // focus: the whole text selected
            c.cursore = 0;
            c.selezione = lunghezza;
            c.scritte = 0;
            continue;
        }
        if (scelta == 9) { // a mouse click or drag somewhere in the box
            c.cursore = (b / 10) % (lunghezza + 1);
            c.selezione = std::min((b / 10) % 3 == 0 ? 2 : 0, lunghezza - c.cursore);
            c.scritte = 0;
            continue;
        }
        const auto tasto = scelta == 10 ? tempix::Tasto::Separatore : static_cast<tempix::Tasto>(scelta);
        const char cifra = static_cast<char>('0' + (b / 10) % 10);
        const tempix::EsitoTasto esito = tempix::PremiTasto(c, tasto, maschera, cifra);
        ControllaForma(esito.casella, maschera);
        if (esito.beep)
            FUZZ_CHECK(tasto == tempix::Tasto::Altro);
        if (tasto == tempix::Tasto::Cifra || tasto == tempix::Tasto::Backspace || tasto == tempix::Tasto::Canc)
            FUZZ_CHECK(esito.consumato);
        if (esito.consumato) {
            c = esito.casella;
            // Enter closes the part being typed, keeping the shape too.
            ControllaForma(tempix::CompletaParte(c, maschera), maschera);
        } else if (tasto == tempix::Tasto::Sinistra || tasto == tempix::Tasto::Destra) {
            // The box's own arrow movement.
            c.cursore = std::clamp(c.cursore + (tasto == tempix::Tasto::Destra ? 1 : -1), 0, lunghezza);
            c.selezione = 0;
        }
    }
    return 0;
}
