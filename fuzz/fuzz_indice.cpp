// "tempix.idx" that lies: the index of an archive, with records changed by
// the fuzzer and the digests made right again, as a crafted file or a faulty
// writer would leave it. Whatever the records say, reading never crashes,
// every table and counter can be built, and a rewrite keeps every byte of
// the archive but its line ends.
//
// Input: one byte giving how many records to change (0 to 15), the archive,
// then per change two bytes choosing the record and eight bytes XORed into it.
#include "FuzzSupporto.h"

#include "core/IndiceArchivio.h"
#include "core/Riga.h"
#include "core/StatoArchivio.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The bytes of a file without its line ends and blanks, sorted: a rewrite
// puts lines in date order, ends them with CR LF and drops the lines of
// nothing but blanks (where a damaged index puts the line ends is its own
// affair), and must keep every other byte.
std::string SenzaFineRiga(std::string_view byte) {
    std::string r;
    for (char c : byte)
        if (c != '\r' && c != '\n' && c != ' ' && c != '\t')
            r.push_back(c);
    std::sort(r.begin(), r.end());
    return r;
}

// The heading the program writes before the records.
constexpr std::size_t kTestata = 40;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dati, std::size_t n) {
    if (n < 1)
        return 0;
    std::size_t cambi = dati[0] % 16;
    cambi = std::min(cambi, (n - 1) / 10);
    const std::string_view archivio(reinterpret_cast<const char*>(dati) + 1, n - 1 - cambi * 10);
    const std::uint8_t* modifiche = dati + n - cambi * 10;

    const std::string& cartella = fuzz::Cartella();
    std::remove((cartella + "tempix.idx").c_str());
    fuzz::Scrivi(cartella + "tempix.txt", archivio);
    // A full read writes the true index of these bytes.
    {
        tempix::StatoArchivio vero(cartella);
        FUZZ_CHECK(vero.CaricaArchivio());
    }
    const std::string file = fuzz::Leggi(cartella + "tempix.idx");
    if (file.size() < kTestata || (file.size() - kTestata) % sizeof(tempix::VoceIndice) != 0)
        return 0; // lines too long for an index
    std::vector<tempix::VoceIndice> voci((file.size() - kTestata) / sizeof(tempix::VoceIndice));
    if (!voci.empty())
        std::memcpy(voci.data(), file.data() + kTestata, voci.size() * sizeof(tempix::VoceIndice));
    for (std::size_t c = 0; c < cambi && !voci.empty(); ++c) {
        const std::uint8_t* m = modifiche + c * 10;
        tempix::VoceIndice& v = voci[(m[0] | m[1] << 8) % voci.size()];
        std::uint8_t byte[sizeof v];
        std::memcpy(byte, &v, sizeof v);
        for (std::size_t k = 0; k < sizeof v; ++k)
            byte[k] ^= m[2 + k];
        std::memcpy(&v, byte, sizeof v);
    }
    FUZZ_CHECK(tempix::ScriviIndice(cartella + "tempix.idx", archivio, voci));

    tempix::StatoArchivio s(cartella);
    FUZZ_CHECK(s.CaricaArchivio());
    // Each record gives at most one line, in one table or the other: a blank
    // line holds nothing and goes in neither.
    if (s.LettoDaIndice())
        FUZZ_CHECK(s.Archivio.size() + s.RigheDanneggiate.size() <= voci.size());
    s.CaricaAnni();
    s.CaricaServizi();
    s.GiornoSuccessivo();
    for (const int anno : s.ElencoAnni) {
        FUZZ_CHECK(anno >= 1 && anno <= 9999);
        for (int mese = 1; mese <= 12; ++mese) {
            s.CaricaAnno(anno);
            s.CaricaMese(mese);
            s.CalcolaContatoriMese();
            s.ContaTurniMese();
        }
        s.CalcolaContatoriAnno();
        s.DiffAnno(anno);
        s.UltimoMeseAnno(anno);
    }
    // Whatever the index let in has a real day as its key.
    for (std::size_t i = 0; i < s.Archivio.size(); ++i) {
        const int chiave = s.Archivio.Chiave(i);
        FUZZ_CHECK(chiave >= 10000 && chiave <= 99991231);
    }

    FUZZ_CHECK(s.SalvaArchivio());
    FUZZ_CHECK(SenzaFineRiga(fuzz::Leggi(cartella + "tempix.txt")) == SenzaFineRiga(archivio));
    return 0;
}
