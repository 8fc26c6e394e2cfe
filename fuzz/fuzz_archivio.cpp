// Arbitrary bytes as "tempix.txt": reading, every table and counter built
// from it, and a rewrite that must keep every line it was given (but blank
// lines, which hold nothing).
#include "FuzzSupporto.h"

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
        s.CaricaAnno(anno);
        for (const auto& riga : s.RigheAnno) {
            const int indice = tempix::IndiceRiga(riga);
            FUZZ_CHECK(indice >= 0 && static_cast<std::size_t>(indice) < s.Archivio.size());
            FUZZ_CHECK(riga == std::string(s.Archivio[static_cast<std::size_t>(indice)]) + ";" + std::to_string(indice));
        }
        s.CalcolaContatoriAnno();
        s.DiffAnno(anno);
        std::size_t righeMesi = 0;
        for (int mese = 1; mese <= 12; ++mese) {
            s.CaricaAnno(anno);
            s.CaricaMese(mese);
            righeMesi += s.RigheMese.size();
            s.CalcolaContatoriMese();
            s.ContaTurniMese();
            FUZZ_CHECK(s.Contatori.giorniLavorati <= static_cast<int>(s.RigheMese.size()));
        }
        s.CaricaAnno(anno);
        FUZZ_CHECK(righeMesi == s.RigheAnno.size());
        const int ultimo = s.UltimoMeseAnno(anno);
        FUZZ_CHECK(ultimo >= 1 && ultimo <= 12);
    }

    // Every line read in, whichever way it was read, passes the full check with the same date.
    for (std::size_t i = 0; i < s.Archivio.size(); ++i)
        FUZZ_CHECK(tempix::ChiaveRiga(s.Archivio[i]) == s.Archivio.Chiave(i) && s.Archivio.Chiave(i) >= 0);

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
    // The save left an index of the new file, and reading through it gives
    // the very tables a read that checks every line gives.
    FUZZ_CHECK(dopo.LettoDaIndice());
    tempix::StatoArchivio controllo(cartella);
    controllo.UsaIndice(false);
    FUZZ_CHECK(controllo.CaricaArchivio());
    FUZZ_CHECK(controllo.Archivio.Righe() == dopo.Archivio.Righe() && Grezze(controllo) == danneggiate);
    for (std::size_t i = 0; i < dopo.Archivio.size(); ++i)
        FUZZ_CHECK(controllo.Archivio.Chiave(i) == dopo.Archivio.Chiave(i) &&
                   controllo.Archivio.Ascii(i) == dopo.Archivio.Ascii(i));

    // A second rewrite changes nothing.
    FUZZ_CHECK(dopo.SalvaArchivio());
    FUZZ_CHECK(fuzz::Leggi(cartella + "tempix.txt") == primo);
    return 0;
}
