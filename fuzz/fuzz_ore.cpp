// Arbitrary text as hour texts, dates and archive lines: the parsers must
// never misbehave, and whatever they accept must survive a round trip.
#include "FuzzSupporto.h"

#include "core/Calendario.h"
#include "core/Ore.h"
#include "core/Riga.h"

#include <cstdint>
#include <string>

// libFuzzer calls this once per input. Each check below holds for any byte string, and each call
// whose result is discarded is there only to run that routine on arbitrary text.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dati, std::size_t n) {
    const std::string_view testo(reinterpret_cast<const char*>(dati), n);
    // Two texts from one input, so the two-argument routines see both sides.
    const std::size_t meta = testo.find('|');
    const std::string_view a = testo.substr(0, meta);
    // With no '|' both halves are the whole input, because substr(0, npos) keeps everything.
    // "7.30|14.00" gives a = "7.30" and b = "14.00", while "abc" gives a = b = "abc".
    const std::string_view b = meta == std::string_view::npos ? testo : testo.substr(meta + 1);

    // Whenever the hour parser accepts a, its validator must agree, the fields must be in clock
    // range, and the normalized text must read back to the same hour. Normalizing that text again
    // must change nothing.
    if (const auto ora = tempix::LeggiOra(a)) {
        FUZZ_CHECK(tempix::OraValida(a));
        FUZZ_CHECK(ora->ore >= 0 && ora->ore <= 23 && ora->minuti >= 0 && ora->minuti <= 59 && ora->secondi >= 0 &&
                   ora->secondi <= 59);
        const std::string memorizzata = tempix::NormalizzaOra(a);
        FUZZ_CHECK(tempix::LeggiOra(memorizzata) == ora);
        FUZZ_CHECK(tempix::NormalizzaOra(memorizzata) == memorizzata);
        const std::string modulo = tempix::OraPerModulo(memorizzata);
        // The form text is always exactly eight characters and reads back to the hour it came
        // from.
        FUZZ_CHECK(modulo.size() == 8 && tempix::LeggiOra(modulo) == ora);
        FUZZ_CHECK(tempix::ScriviOraModulo(*ora) == modulo);
        FUZZ_CHECK(tempix::MinutiOra(a) == ora->Minuti());
    } else {
        FUZZ_CHECK(!tempix::OraValida(a));
    }

    const int lavorati = tempix::MinutiLavorati(a, b);
    // Worked minutes must stay strictly between -1440 and 2880, whatever the two texts hold.
    FUZZ_CHECK(lavorati > -1440 && lavorati < 2880);
    tempix::DiffGiorno(a, a, b, b);
    const std::string diff = tempix::CalcolaDiffOre(a, a, b);
    // With entry and exit both a, CalcolaDiffOre must be "0" when MinutiLavorati(a, b) is zero.
    // Otherwise it must be FormattaMinuti of that count followed by ".00".
    FUZZ_CHECK(lavorati == 0 ? diff == "0" : diff == tempix::FormattaMinuti(lavorati) + ".00");
    long long minuti = 0;
    // Packs up to the first eight bytes with the first byte highest, so "AB" gives 0x4142 = 16706.
    // FormattaMinuti thus sees very large values.
    for (std::size_t i = 0; i < testo.size() && i < 8; ++i)
        minuti = (minuti << 8) | static_cast<unsigned char>(testo[i]);
    tempix::FormattaMinuti(minuti);

    // An accepted date must survive storage text, form text and their two conversions unchanged.
    // It must also give an eight-character key and a weekday from 1 to 7 with a name.
    if (const auto data = tempix::LeggiData(a)) {
        const std::string memorizzata = tempix::ScriviData(*data);
        FUZZ_CHECK(tempix::LeggiData(memorizzata) == data);
        const std::string modulo = tempix::ScriviDataModulo(*data);
        FUZZ_CHECK(tempix::DataValida(modulo));
        FUZZ_CHECK(tempix::DataPerArchivio(modulo) == memorizzata);
        FUZZ_CHECK(tempix::DataPerModulo(memorizzata) == modulo);
        FUZZ_CHECK(tempix::ChiaveData(*data).size() == 8);
        const int giorno = tempix::GiornoSettimana(*data);
        FUZZ_CHECK(giorno >= 1 && giorno <= 7);
        FUZZ_CHECK(!tempix::NomeGiorno(*data).empty());
        tempix::FestaInfrasettimanale(*data);
    }
    // The check goes one way only: a text the validator passes must parse as a date.
    if (tempix::DataValida(a))
        FUZZ_CHECK(tempix::LeggiData(a).has_value());
    tempix::FestaInfrasettimanale(a);
    tempix::DataPerModulo(a);
    tempix::DataPerArchivio(a);

    // A whole archive line: what is accepted can be written again identically.
    if (const auto riga = tempix::LeggiRiga(testo)) {
        // A line LeggiRiga accepts must pass ValidaRiga. Rebuilt from its parsed fields, it must
        // parse again to equal values in every field.
        FUZZ_CHECK(tempix::ValidaRiga(testo));
        const std::string ricomposta = tempix::ComponiRiga(
            tempix::ScriviDataModulo(riga->data), tempix::ScriviOraModulo(riga->entrata),
            tempix::ScriviOraModulo(riga->uscita), riga->salto, riga->servizio, tempix::ScriviOraModulo(riga->fisso));
        const auto riletta = tempix::LeggiRiga(ricomposta);
        FUZZ_CHECK(riletta.has_value());
        FUZZ_CHECK(riletta->data == riga->data && riletta->entrata == riga->entrata &&
                   riletta->uscita == riga->uscita && riletta->salto == riga->salto &&
                   riletta->servizio == riga->servizio && riletta->fisso == riga->fisso);
    }
    tempix::ValidaServizio(testo);

    // The file reader's fast path reads a line to the very day LeggiRiga gives.
    tempix::RigaFile letta;
    if (tempix::LeggiRigaFile(testo, letta)) {
        // The fast reader reports the line's length and how far to advance. The length never
        // exceeds the advance, and the advance never exceeds the input.
        FUZZ_CHECK(letta.lunghezza <= letta.avanti && letta.avanti <= testo.size());
        const auto riga = tempix::LeggiRiga(testo.substr(0, letta.lunghezza));
        // LeggiRiga may refuse the line only when the fast reader flagged it as cp1252. Any other
        // line must parse, and both readers must then agree on key and fields.
        FUZZ_CHECK(riga.has_value() || letta.cp1252);
        if (riga && !letta.cp1252) {
            const tempix::Giorno& g = letta.giorno;
            FUZZ_CHECK(riga->Chiave() == letta.chiave && g.Chiave() == letta.chiave);
            FUZZ_CHECK(riga->entrata == g.entrata && riga->uscita == g.uscita && riga->fisso == g.fisso &&
                       riga->salto == g.salto && riga->servizio == g.servizio && riga->tipo == g.tipo);
        }
    }
    return 0;
}
