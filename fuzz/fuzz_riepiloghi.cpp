// Arbitrary bytes as "tempix.txt", read as the program reads it, then every
// summary the windows show: each month, each year, the years, the search and
// the hour bank. The numbers must agree with each other: a year's balance is
// the sum of its months, the hour bank the sum of the years, and every line
// is in exactly one month.
#include "FuzzSupporto.h"

#include "core/Riepiloghi.h"
#include "core/StatoArchivio.h"

#include <cstdint>
#include <string>

namespace {

namespace riepiloghi = tempix::riepiloghi;

long long Numero(const std::string& testo) {
    return riepiloghi::ValoreNumerico(testo);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dati, std::size_t n) {
    const std::string_view ingresso(reinterpret_cast<const char*>(dati), n);
    const std::string& cartella = fuzz::Cartella();
    fuzz::Scrivi(cartella + "tempix.txt", ingresso);

    tempix::StatoArchivio s(cartella);
    FUZZ_CHECK(s.CaricaArchivio());
    s.CaricaAnni();
    const tempix::TabellaRighe& archivio = s.Archivio;

    // Read in date order, each day beside its own line.
    for (std::size_t i = 0; i < archivio.size(); ++i) {
        FUZZ_CHECK(archivio.Chiave(i) >= 0 && archivio.Giorno(i).Chiave() == archivio.Chiave(i));
        FUZZ_CHECK(i == 0 || archivio.Chiave(i - 1) <= archivio.Chiave(i));
    }

    std::size_t righeMesi = 0;
    long long banca = 0;
    for (const int anno : s.ElencoAnni) {
        const auto vistaAnno = riepiloghi::CalcolaVistaAnno(archivio, anno);
        long long saldoMesi = 0;
        for (int mese = 1; mese <= 12; ++mese) {
            const auto vistaMese = riepiloghi::CalcolaVistaMese(archivio, anno, mese);
            righeMesi += vistaMese.righe.size();
            FUZZ_CHECK(vistaMese.righe.size() == vistaMese.linee.size());
            long long diffMese = 0;
            for (const auto& riga : vistaMese.righe)
                diffMese += Numero(riga[8]);
            FUZZ_CHECK(std::to_string(diffMese) == vistaMese.etichette.at("lblMin"));
            // The year view has a row for each month up to its last month with days.
            if (static_cast<std::size_t>(mese) <= vistaAnno.righe.size())
                FUZZ_CHECK(Numero(vistaAnno.righe[static_cast<std::size_t>(mese - 1)][10]) == diffMese);
            else
                FUZZ_CHECK(vistaMese.righe.empty());
            saldoMesi += diffMese;
            // The search over the month finds a subset of its rows.
            for (const auto modo : {riepiloghi::ModoRicerca::Servizio, riepiloghi::ModoRicerca::Salti,
                                    riepiloghi::ModoRicerca::Festivi})
                FUZZ_CHECK(riepiloghi::CalcolaRicerca(archivio, anno, mese, modo, "Mattina").righe.size() <=
                           vistaMese.righe.size());
        }
        FUZZ_CHECK(!vistaAnno.righe.empty() && vistaAnno.righe.size() <= 12);
        FUZZ_CHECK(std::to_string(saldoMesi) == vistaAnno.etichette.at("lblDiff"));
        FUZZ_CHECK(saldoMesi == riepiloghi::DiffAnno(archivio, anno));
        FUZZ_CHECK(!vistaAnno.grafico.empty() && vistaAnno.grafico.back().saldo == saldoMesi);
        banca += saldoMesi;
    }
    FUZZ_CHECK(righeMesi == archivio.size());

    const auto anni = riepiloghi::CalcolaVistaAnni(archivio, s.ElencoAnni);
    FUZZ_CHECK(anni.grafico.size() == s.ElencoAnni.size());
    FUZZ_CHECK(std::to_string(banca) == anni.etichette.at("lblDiff"));
    if (!s.ElencoAnni.empty()) {
        FUZZ_CHECK(anni.grafico.back().saldo == banca);
        const tempix::Data fine{std::chrono::year{s.ElencoAnni.back()}, std::chrono::December, std::chrono::day{31}};
        FUZZ_CHECK(riepiloghi::SaldoFinoA(archivio, fine) == banca);
        for (std::size_t k = 1; k < s.ElencoAnni.size(); ++k)
            FUZZ_CHECK(s.ElencoAnni[k - 1] < s.ElencoAnni[k]);
    }
    return 0;
}
