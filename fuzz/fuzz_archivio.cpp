// Arbitrary bytes as "tempix.txt": reading, the typed days and the views
// built from them, and a rewrite that must keep every line it was given (but
// blank lines, which hold nothing).
#include "FuzzSupporto.h"

#include "core/Riepiloghi.h"
#include "core/Riga.h"
#include "core/StatoArchivio.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace {

// The bytes of a file without its line ends: a rewrite may change how lines
// end but must keep every other byte, damaged lines included.
std::string SenzaFineRiga(std::string_view byte) {
    std::string r;
    for (char c : byte)
        if (c != '\r' && c != '\n')
            r.push_back(c);
    std::sort(r.begin(), r.end());
    return r;
}

std::vector<std::string> Grezze(const tempix::StatoArchivio& s) {
    std::vector<std::string> r;
    for (const auto& d : s.RigheDanneggiate)
        r.push_back(d.byte);
    std::sort(r.begin(), r.end());
    return r;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dati, std::size_t n) {
    const std::string_view ingresso(reinterpret_cast<const char*>(dati), n);
    const std::string& cartella = fuzz::Cartella();
    fuzz::Scrivi(cartella + "tempix.txt", ingresso);

    tempix::StatoArchivio s(cartella);
    FUZZ_CHECK(s.CaricaArchivio());
    s.CaricaAnni();
    s.CaricaServizi();
    s.GiornoSuccessivo();
    for (int anno : s.ElencoAnni) {
        tempix::riepiloghi::CalcolaVistaAnno(s.Archivio, anno);
        for (int mese = 1; mese <= 12; ++mese)
            tempix::riepiloghi::CalcolaVistaMese(s.Archivio, anno, mese);
    }

    // Every line read in, whichever way it was read, passes the full check
    // with the same date and the same typed day.
    for (std::size_t i = 0; i < s.Archivio.size(); ++i) {
        FUZZ_CHECK(tempix::ChiaveRiga(s.Archivio[i]) == s.Archivio.Chiave(i) && s.Archivio.Chiave(i) >= 0);
        const auto giorno = tempix::LeggiRiga(s.Archivio[i]);
        const tempix::Giorno& g = s.Archivio.Giorno(i);
        FUZZ_CHECK(giorno && giorno->data == g.data && giorno->entrata == g.entrata && giorno->uscita == g.uscita &&
                   giorno->fisso == g.fisso && giorno->salto == g.salto && giorno->servizio == g.servizio &&
                   giorno->tipo == g.tipo);
    }

    const std::size_t valide = s.Archivio.size();
    std::vector<std::string> archivio = s.Archivio.Righe();
    std::sort(archivio.begin(), archivio.end());
    const auto danneggiate = Grezze(s);

    FUZZ_CHECK(s.SalvaArchivio());
    const std::string primo = fuzz::Leggi(cartella + "tempix.txt");
    FUZZ_CHECK(SenzaFineRiga(primo) == SenzaFineRiga(fuzz::SenzaRigheVuote(ingresso)));

    // Read back, the same lines come out: none lost, none split or merged.
    tempix::StatoArchivio dopo(cartella);
    FUZZ_CHECK(dopo.CaricaArchivio());
    FUZZ_CHECK(dopo.Archivio.size() == valide);
    std::vector<std::string> archivioDopo = dopo.Archivio.Righe();
    std::sort(archivioDopo.begin(), archivioDopo.end());
    FUZZ_CHECK(archivioDopo == archivio);
    FUZZ_CHECK(Grezze(dopo) == danneggiate);
    // Read back in the same order: the save wrote the lines in date order.
    FUZZ_CHECK(dopo.Archivio.Righe() == s.Archivio.Righe());

    // A second rewrite changes nothing.
    FUZZ_CHECK(dopo.SalvaArchivio());
    FUZZ_CHECK(fuzz::Leggi(cartella + "tempix.txt") == primo);
    return 0;
}
