#include "core/StatoArchivio.h"

#include "core/Cp1252.h"
#include "core/Elenchi.h"
#include "core/FileDisco.h"
#include "core/IndiceArchivio.h"
#include "core/Ore.h"
#include "core/Percorsi.h"
#include "core/Riepiloghi.h"
#include "core/Riga.h"

#include <algorithm>
#include <bitset>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace tempix {
namespace {

constexpr std::string_view kOrePredefinite = "07.12.00";

// The whole archive read into one block, with room after it for the lines
// that must be converted to UTF-8.
struct Blocco {
    std::unique_ptr<char[]> dati;
    std::size_t usati = 0;
    std::size_t capacita = 0;
};

// Reads a whole file; `assente` is set when it does not exist. `nome` names
// the file in the reason ("l'archivio").
Esito LeggiBlocco(const std::string& percorso, Blocco& blocco, bool& assente, std::string_view nome) {
    assente = false;
    blocco = {};
    auto fallito = [&](int codice) {
        return Esito::Fallito("Impossibile leggere " + std::string(nome) + " " + percorso + ": " +
                              DescriviErrore(codice) + ".");
    };
    // Only a regular file: a FIFO would hang the program, /dev/zero would fill its memory.
    int errore = 0;
    std::string tipo;
    const int fd = ApriFileNormale(percorso, errore, tipo);
    if (fd < 0) {
        if (!tipo.empty())
            return Esito::Fallito("Impossibile leggere " + std::string(nome) + " " + percorso +
                                  ": non è un file normale ma " + tipo + ".");
        if (errore == ENOENT) {
            assente = true;
            return Esito::Riuscito();
        }
        return fallito(errore);
    }
    struct stat st {};
    const std::size_t atteso = fstat(fd, &st) == 0 ? static_cast<std::size_t>(st.st_size) : 0;
    blocco.capacita = atteso + atteso / 8 + 4096;
    blocco.dati = std::make_unique_for_overwrite<char[]>(blocco.capacita);
    for (;;) {
        if (blocco.usati == blocco.capacita) {
            // The file grew while being read.
            auto piu = std::make_unique_for_overwrite<char[]>(blocco.capacita * 2);
            std::memcpy(piu.get(), blocco.dati.get(), blocco.usati);
            blocco.dati = std::move(piu);
            blocco.capacita *= 2;
        }
        const ssize_t letti = read(fd, blocco.dati.get() + blocco.usati, blocco.capacita - blocco.usati);
        if (letti < 0) {
            if (errno == EINTR)
                continue;
            const int codice = errno;
            close(fd);
            blocco = {};
            return fallito(codice);
        }
        if (letti == 0)
            break;
        blocco.usati += static_cast<std::size_t>(letti);
    }
    close(fd);
    return Esito::Riuscito();
}

// The same into a string, for the small reads that keep the text.
Esito LeggiFile(const std::string& percorso, std::string& contenuto, bool& assente, std::string_view nome = "il file") {
    Blocco blocco;
    const Esito letto = LeggiBlocco(percorso, blocco, assente, nome);
    contenuto.assign(blocco.dati ? blocco.dati.get() : "", blocco.usati);
    return letto;
}

// Calls `fare` with each line of the file's bytes (without CR LF or LF) and
// its 1-based number. A last line without a line end is a line too.
template <typename F> void PerOgniRiga(std::string_view testo, F&& fare) {
    std::size_t inizio = 0;
    std::size_t numero = 0;
    while (inizio < testo.size()) {
        auto fine = testo.find('\n', inizio);
        const std::size_t prossimo = fine == std::string_view::npos ? testo.size() : fine + 1;
        if (fine == std::string_view::npos)
            fine = testo.size();
        std::string_view riga = testo.substr(inizio, fine - inizio);
        if (!riga.empty() && riga.back() == '\r')
            riga.remove_suffix(1);
        if (!fare(riga, ++numero))
            return;
        inizio = prossimo;
    }
}

// True when a line of the file (Windows-1252) is a valid archive line. A NUL
// or any other control byte fails the field checks, so it never gets in.
bool RigaFileValida(std::string_view byte) {
    if (SoloAscii(byte))
        return RigaValida(byte);
    const auto testo = Cp1252ToUtf8(byte);
    return testo && RigaValida(*testo);
}

// A line of nothing but blanks holds no day: it is neither reported as
// damaged nor kept by a rewrite.
bool RigaVuota(std::string_view byte) {
    return byte.find_first_not_of(" \t\r") == std::string_view::npos;
}

std::int64_t Nanosecondi(const struct stat& st) {
    return static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
}

} // namespace

int Osservatori::Aggiungi(std::function<void()> avviso) {
    avvisi_.emplace_back(++prossima_, std::move(avviso));
    return prossima_;
}

void Osservatori::Togli(int chiave) {
    std::erase_if(avvisi_, [chiave](const auto& a) { return a.first == chiave; });
}

void Osservatori::Avvisa() const {
    // An observer may stop observing while it is told: walk a copy.
    const auto avvisi = avvisi_;
    for (const auto& [chiave, avviso] : avvisi)
        avviso();
}

StatoArchivio::StatoArchivio(std::string cartella) : cartella_(ConBarraFinale(std::move(cartella))) {}

std::string StatoArchivio::PercorsoArchivio() const {
    return cartella_ + "tempix.txt";
}
std::string StatoArchivio::PercorsoOrePreviste() const {
    return cartella_ + "orepre.txt";
}

Esito StatoArchivio::CaricaArchivio() {
    Blocco blocco;
    bool assente = false;
    const Esito letto = LeggiBlocco(PercorsoArchivio(), blocco, assente, "l'archivio");
    RigheDanneggiate.clear();
    lettoDaIndice_ = false;
    if (!letto) {
        Archivio.clear();
        // Never an empty archive in its place: a later save would overwrite the real one.
        illeggibile_ = true;
        impronta_ = {};
        return letto;
    }
    illeggibile_ = false;
    // One digest of the bytes read serves the index's check and the later
    // question whether another program changed the file.
    const std::uint64_t digest =
        ImprontaByte(assente ? std::string_view() : std::string_view(blocco.dati.get(), blocco.usati));
    PrendiImpronta(digest);
    // The lines point into the bytes read; only lines with letters beyond
    // ASCII get a UTF-8 copy, appended after the file's bytes.
    const std::size_t dimensione = blocco.usati;
    std::optional<Indice> indice;
    if (usaIndice_ && !assente)
        indice = LeggiIndice(PercorsoIndice(), std::string_view(blocco.dati.get(), dimensione), digest);
    Archivio.AdottaTesto(std::move(blocco.dati), dimensione, blocco.capacita);
    std::string utf8;
    auto convertita = [&](std::size_t inizio, std::size_t lunghezza, int chiave) {
        // A Windows-1252 byte takes at most three bytes in UTF-8.
        utf8.resize(lunghezza * 3);
        const char* fine = ScriviUtf8(std::string_view(Archivio.Testo() + inizio, lunghezza), utf8.data());
        const std::string_view testo(utf8.data(), fine ? static_cast<std::size_t>(fine - utf8.data()) : 0);
        Archivio.AggiungiDalTesto(Archivio.AccodaTesto(testo), testo.size(), chiave, false);
    };
    if (indice) {
        // The index describes these very bytes: its lines were checked when it was made.
        Archivio.reserve(indice->righe);
        std::size_t inizio = 0;
        for (std::size_t i = 0; i < indice->righe; ++i) {
            const VoceIndice& v = indice->voci[i];
            const std::size_t lunghezza = Lunghezza(v);
            if (v.chiave < 0) {
                const std::string_view byte(Archivio.Testo() + inizio, lunghezza);
                if (!RigaVuota(byte))
                    RigheDanneggiate.push_back({i + 1, std::string(byte)});
            } else if (v.lunghezza & kNonAscii)
                convertita(inizio, lunghezza, v.chiave);
            else
                Archivio.AggiungiDalTesto(inizio, lunghezza, v.chiave, true);
            inizio += lunghezza + FineRiga(v);
        }
        lettoDaIndice_ = true;
        return Esito::Riuscito();
    }

    Archivio.reserve(dimensione / 40 + 16);
    std::vector<VoceIndice> voci; // every line, damaged ones too: their number is their place
    voci.reserve(dimensione / 40 + 16);
    bool indicizzabile = true;
    std::size_t pos = 0;
    while (pos < dimensione) {
        const std::string_view resto(Archivio.Testo() + pos, dimensione - pos);
        const std::size_t inizio = pos;
        RigaFile letta;
        if (LeggiRigaFile(resto, letta)) {
            if (letta.cp1252)
                convertita(inizio, letta.lunghezza, letta.chiave);
            else
                Archivio.AggiungiDalTesto(inizio, letta.lunghezza, letta.chiave, true);
            indicizzabile = indicizzabile && letta.lunghezza <= kMassimaLunghezza;
            voci.push_back(Voce(letta.lunghezza, letta.avanti - letta.lunghezza, !letta.cp1252, letta.chiave));
            pos += letta.avanti;
            continue;
        }
        // Any other line: split at LF, without its CR, checked in full.
        const auto* lf = static_cast<const char*>(std::memchr(resto.data(), '\n', resto.size()));
        std::string_view riga = lf ? resto.substr(0, static_cast<std::size_t>(lf - resto.data())) : resto;
        pos += lf ? riga.size() + 1 : riga.size();
        if (!riga.empty() && riga.back() == '\r')
            riga.remove_suffix(1);
        int chiave = -1;
        const bool ascii = SoloAscii(riga);
        if (ascii) {
            chiave = ChiaveRiga(riga);
            if (chiave >= 0)
                Archivio.AggiungiDalTesto(inizio, riga.size(), chiave, true);
        } else if (const auto utf8Riga = Cp1252ToUtf8(riga)) {
            chiave = ChiaveRiga(*utf8Riga);
            if (chiave >= 0)
                Archivio.AggiungiDalTesto(Archivio.AccodaTesto(*utf8Riga), utf8Riga->size(), chiave, false);
        }
        if (chiave < 0 && !RigaVuota(riga))
            RigheDanneggiate.push_back({voci.size() + 1, std::string(riga)});
        // A line too long for the index leaves the archive without one.
        indicizzabile = indicizzabile && riga.size() <= kMassimaLunghezza;
        voci.push_back(Voce(riga.size(), pos - inizio - riga.size(), ascii, chiave));
    }
    // The next read of these same bytes can skip the checks. Only a shortcut:
    // a folder that cannot take it (read-only, full) changes nothing.
    if (usaIndice_ && !assente && indicizzabile)
        ScriviIndice(PercorsoIndice(), std::string_view(Archivio.Testo(), dimensione), voci);
    return Esito::Riuscito();
}

Esito StatoArchivio::AccodaRiga(std::string_view riga) {
    if (Esito valida = ValidaRiga(riga); !valida)
        return Esito::Fallito("Riga non registrata. " + valida.motivo);
    const auto byte = Utf8ToCp1252(riga);
    if (!byte)
        return Esito::Fallito("Riga non registrata: contiene caratteri che l'archivio non può registrare.");
    std::string contenuto;
    bool assente = false;
    if (Esito letto = LeggiFile(PercorsoArchivio(), contenuto, assente, "l'archivio"); !letto)
        return Esito::Fallito("Riga non registrata. " + letto.motivo);
    // A last line without its line end must not be glued to the new one.
    if (!contenuto.empty() && contenuto.back() != '\n')
        contenuto += "\r\n";
    contenuto += *byte;
    contenuto += "\r\n";
    return RiscriviArchivio(contenuto);
}

Esito StatoArchivio::Scrivi(TabellaRighe& tabella) {
    if (illeggibile_)
        return Esito::Fallito("L'archivio non è stato letto correttamente: non viene riscritto per non perdere dati.");
    RimuoviTemporaneiRimasti();
    // Every line got its date key when it came in: -1 marks one that is not valid.
    std::size_t dimensione = 0;
    for (std::size_t i = 0; i < tabella.size(); ++i) {
        if (tabella.Chiave(i) < 0)
            return Esito::Fallito("Archivio non salvato: la riga " + std::to_string(i + 1) + " non è valida. " +
                                  ValidaRiga(tabella[i]).motivo);
        dimensione += tabella[i].size() + 2;
    }
    for (const auto& danneggiata : RigheDanneggiate)
        dimensione += danneggiata.byte.size() + 2;
    // Stable, so the two halves of a split day keep the order they were
    // written in; an archive already in date order is written as it is.
    std::vector<std::size_t> ordine;
    if (!tabella.InOrdineDiData()) {
        ordine.resize(tabella.size());
        for (std::size_t i = 0; i < ordine.size(); ++i)
            ordine[i] = i;
        std::stable_sort(ordine.begin(), ordine.end(),
                         [&tabella](std::size_t a, std::size_t b) { return tabella.Chiave(a) < tabella.Chiave(b); });
    }
    // Windows-1252 takes no more bytes than UTF-8: the buffer is large enough.
    auto buffer = std::make_unique_for_overwrite<char[]>(dimensione);
    char* scrivi = buffer.get();
    auto accapo = [&scrivi] {
        scrivi[0] = '\r';
        scrivi[1] = '\n';
        scrivi += 2;
    };
    // What the index of the new file will say of each line.
    std::vector<VoceIndice> voci;
    voci.reserve(tabella.size() + RigheDanneggiate.size());
    auto registra = [&](const char* inizio, int chiave, bool ascii) {
        const auto lunghezza = static_cast<std::size_t>(scrivi - inizio);
        voci.push_back(Voce(lunghezza, 2, ascii, chiave));
        return lunghezza <= kMassimaLunghezza;
    };
    bool indicizzabile = true;
    for (std::size_t k = 0; k < tabella.size(); ++k) {
        const std::size_t i = ordine.empty() ? k : ordine[k];
        const std::string_view riga = tabella[i];
        const char* inizio = scrivi;
        if (tabella.Ascii(i)) {
            std::memcpy(scrivi, riga.data(), riga.size());
            scrivi += riga.size();
        } else {
            scrivi = ScriviCp1252(riga, scrivi);
        }
        if (!scrivi)
            return Esito::Fallito("Archivio non salvato: la riga " + std::to_string(i + 1) +
                                  " contiene caratteri che l'archivio non può registrare.");
        indicizzabile &= registra(inizio, tabella.Chiave(i), tabella.Ascii(i));
        accapo();
    }
    // Damaged lines go back verbatim after the valid ones, so nothing the user wrote is lost.
    for (const auto& danneggiata : RigheDanneggiate) {
        const char* inizio = scrivi;
        std::memcpy(scrivi, danneggiata.byte.data(), danneggiata.byte.size());
        scrivi += danneggiata.byte.size();
        indicizzabile &= registra(inizio, -1, SoloAscii(danneggiata.byte));
        accapo();
    }
    const std::size_t usati = static_cast<std::size_t>(scrivi - buffer.get());
    const std::string_view contenuto(buffer.get(), usati);
    // The same bytes as the file holds: nothing to write, and the backup keeps
    // the archive as it was before the last real change.
    const std::uint64_t digest = ImprontaByte(contenuto);
    const bool uguale =
        impronta_.presente && impronta_.dimensione == usati && impronta_.digest == digest && !CambiatoSulDisco(false);
    if (!uguale) {
        if (Esito scritto = RiscriviArchivio(contenuto); !scritto)
            return scritto;
        if (usaIndice_ && indicizzabile && !(guasto_ && guasto_(FaseScrittura::Indice)))
            ScriviIndice(PercorsoIndice(), contenuto, digest, voci);
        PrendiImpronta(digest);
    }
    // Archivio becomes what the file now holds, line for line and in its order.
    if (ordine.empty()) {
        if (&tabella != &Archivio)
            Archivio = std::move(tabella);
    } else {
        TabellaRighe ordinata;
        ordinata.reserve(tabella.size());
        for (const std::size_t i : ordine)
            ordinata.push_back(tabella[i]);
        Archivio = std::move(ordinata);
    }
    for (std::size_t j = 0; j < RigheDanneggiate.size(); ++j)
        RigheDanneggiate[j].numero = Archivio.size() + j + 1;
    return Esito::Riuscito();
}

Esito StatoArchivio::SalvaArchivio() {
    const Esito esito = Scrivi(Archivio);
    if (esito)
        osservatori_.Avvisa();
    return esito;
}

bool StatoArchivio::CambiatoSulDisco(bool contenuto) const {
    struct stat st {};
    const bool presente = stat(PercorsoArchivio().c_str(), &st) == 0;
    if (presente != impronta_.presente)
        return true;
    if (!presente)
        return false;
    if (static_cast<std::uint64_t>(st.st_size) != impronta_.dimensione || Nanosecondi(st) != impronta_.modificato)
        return true;
    if (!contenuto)
        return false;
    // Same size and time: only the bytes themselves can tell a change made
    // within the clock's resolution.
    std::string byte;
    bool assente = false;
    if (!LeggiFile(PercorsoArchivio(), byte, assente) || assente)
        return true;
    return ImprontaByte(byte) != impronta_.digest;
}

void StatoArchivio::PrendiImpronta(std::uint64_t digest) {
    struct stat st {};
    impronta_ = {};
    if (stat(PercorsoArchivio().c_str(), &st) != 0)
        return;
    impronta_.presente = true;
    impronta_.dimensione = static_cast<std::uint64_t>(st.st_size);
    impronta_.modificato = Nanosecondi(st);
    impronta_.digest = digest;
}

Esito StatoArchivio::Aggiorna() {
    if (!CambiatoSulDisco(true))
        return Esito::Riuscito();
    const Esito letto = CaricaArchivio();
    CaricaAnni();
    osservatori_.Avvisa();
    return letto;
}

std::optional<std::size_t> StatoArchivio::Trova(const RigaMostrata& quale, bool cercaTesto) const {
    if (quale.indice < Archivio.size() && Archivio[quale.indice] == quale.testo)
        return quale.indice;
    if (cercaTesto)
        for (std::size_t i = 0; i < Archivio.size(); ++i)
            if (Archivio[i] == quale.testo)
                return i;
    return std::nullopt;
}

Esito StatoArchivio::Inserisci(std::string_view riga) {
    if (Esito valida = ValidaRiga(riga); !valida)
        return Esito::Fallito("Riga non registrata. " + valida.motivo);
    const std::string nuova(riga);
    bool riletto = false;
    if (!illeggibile_ && CambiatoSulDisco(true)) {
        // Lines another program added meanwhile stay: the new day joins them.
        riletto = true;
        CaricaArchivio();
        CaricaAnni();
    }
    if (illeggibile_) {
        if (riletto)
            osservatori_.Avvisa();
        return Esito::Fallito("L'archivio non è stato letto correttamente: non viene riscritto per non perdere dati.");
    }
    TabellaRighe tabella = Archivio;
    tabella.push_back(nuova);
    const Esito esito = Scrivi(tabella);
    if (esito) {
        ultimaInserita_ = ChiaveRiga(nuova);
        CaricaAnni();
    }
    if (esito || riletto)
        osservatori_.Avvisa();
    return esito;
}

Esito StatoArchivio::Modifica(const RigaMostrata& quale, std::string_view nuova) {
    if (Esito valida = ValidaRiga(nuova); !valida)
        return Esito::Fallito("Riga non registrata. " + valida.motivo);
    const std::string testo(nuova);
    return Cambia(quale, &testo);
}

Esito StatoArchivio::Elimina(const RigaMostrata& quale) {
    return Cambia(quale, nullptr);
}

Esito StatoArchivio::Sostituisci(const std::vector<std::pair<RigaMostrata, std::string>>& cambi) {
    for (const auto& [quale, nuova] : cambi)
        if (Esito valida = ValidaRiga(nuova); !valida)
            return Esito::Fallito("Righe non registrate. " + valida.motivo);
    bool riletto = false;
    if (!illeggibile_ && CambiatoSulDisco(true)) {
        riletto = true;
        CaricaArchivio();
        CaricaAnni();
    }
    auto finisci = [&](Esito esito) {
        if (esito || riletto)
            osservatori_.Avvisa();
        return esito;
    };
    if (illeggibile_)
        return finisci(
            Esito::Fallito("L'archivio non è stato letto correttamente: non viene riscritto per non perdere dati."));
    TabellaRighe tabella = Archivio;
    std::vector<bool> presa(Archivio.size(), false);
    for (const auto& [quale, nuova] : cambi) {
        // Two equal lines shown twice are two lines: each is taken once.
        std::optional<std::size_t> i = Trova(quale, riletto);
        if (i && presa[*i])
            i.reset();
        for (std::size_t j = 0; !i && j < Archivio.size(); ++j)
            if (!presa[j] && Archivio[j] == quale.testo && (riletto || j == quale.indice))
                i = j;
        if (!i) {
            riletto = true;
            return finisci(Esito::Fallito("L'orario del " + std::string(Campo(quale.testo, 0)) +
                                          " non è più nell'archivio come era mostrato. Nessuna modifica è stata "
                                          "fatta; la finestra è stata aggiornata."));
        }
        presa[*i] = true;
        tabella.Sostituisci(*i, nuova);
    }
    const Esito esito = Scrivi(tabella);
    if (esito)
        CaricaAnni();
    return finisci(esito);
}

Esito StatoArchivio::Cambia(const RigaMostrata& quale, const std::string* nuova) {
    bool riletto = false;
    if (!illeggibile_ && CambiatoSulDisco(true)) {
        riletto = true;
        CaricaArchivio();
        CaricaAnni();
    }
    auto finisci = [&](Esito esito) {
        if (esito || riletto)
            osservatori_.Avvisa();
        return esito;
    };
    if (illeggibile_)
        return finisci(
            Esito::Fallito("L'archivio non è stato letto correttamente: non viene riscritto per non perdere dati."));
    // After another program's change the line may have moved: its text finds it.
    const std::optional<std::size_t> i = Trova(quale, riletto);
    if (!i) {
        const std::string perche = riletto ? "un altro programma ha cambiato l'archivio"
                                           : "l'archivio è cambiato dopo che la finestra lo ha mostrato";
        // The window showed a line that is no longer there: it is shown afresh.
        riletto = true;
        return finisci(Esito::Fallito("L'orario del " + std::string(Campo(quale.testo, 0)) +
                                      " non è più nell'archivio come era mostrato: " + perche +
                                      ". Nessuna modifica è stata fatta; la finestra è stata aggiornata."));
    }
    TabellaRighe tabella = Archivio;
    if (nuova)
        tabella.Sostituisci(*i, *nuova);
    else
        tabella = EliminaElemento(tabella, *i);
    const Esito esito = Scrivi(tabella);
    if (esito)
        CaricaAnni();
    return finisci(esito);
}

void StatoArchivio::ConservaCopia() const {
    // The old file gets a second name through a hard link (no copy, no time
    // window without a backup), and that name replaces the previous backup in
    // one rename. A folder without hard links falls back to an atomic copy.
    // A link archive keeps its backup beside the file it points to.
    auto fallisce = [this](FaseScrittura fase) { return guasto_ && guasto_(fase); };
    const std::string archivio = DestinazioneFinale(PercorsoArchivio());
    const std::string copia = PercorsoCopia();
    struct stat st {};
    if (archivio.empty() || stat(archivio.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return;
    // One copy of the program works on a folder: a fixed name for the link
    // is enough, and it has the shape of the leftovers that are cleared.
    const std::string temporaneo = copia + ".tmp-legame";
    unlink(temporaneo.c_str());
    if (!fallisce(FaseScrittura::CopiaLegame) && link(archivio.c_str(), temporaneo.c_str()) == 0) {
        // When the backup already is this very file (a rewrite failed after
        // it was made), rename succeeds without doing anything: the second
        // name is removed either way.
        if (!fallisce(FaseScrittura::CopiaRinomina))
            rename(temporaneo.c_str(), copia.c_str());
        unlink(temporaneo.c_str());
        return;
    }
    std::string contenuto;
    bool assente = false;
    if (LeggiFile(archivio, contenuto, assente) && !assente)
        RiscriviFile(copia, contenuto);
}

std::string StatoArchivio::PercorsoCopia() const {
    const std::string archivio = DestinazioneFinale(PercorsoArchivio());
    return (archivio.empty() ? PercorsoArchivio() : archivio) + ".bak";
}

std::string StatoArchivio::PercorsoIndice() const {
    return cartella_ + "tempix.idx";
}

void StatoArchivio::RimuoviTemporaneiRimasti() const {
    // Leftovers can only come from an earlier run: once is enough.
    if (rimastiRimossi_)
        return;
    rimastiRimossi_ = true;
    // A rewrite cut short (power loss, a killed program) leaves its temporary
    // file behind, as large as the archive; only one copy of the program
    // works on a folder, so any such file is a leftover. They lie beside the
    // files really written, which for a link is the folder of its target.
    std::vector<std::string> modelli;
    for (const std::string& file :
         {DestinazioneFinale(PercorsoArchivio()), PercorsoCopia(), DestinazioneFinale(PercorsoOrePreviste())})
        if (!file.empty())
            modelli.push_back(file + ".tmp-");
    std::vector<std::string> cartelle;
    for (const std::string& modello : modelli) {
        const std::string cartella = std::filesystem::path(modello).parent_path().string();
        if (std::find(cartelle.begin(), cartelle.end(), cartella) == cartelle.end())
            cartelle.push_back(cartella);
    }
    for (const std::string& cartella : cartelle) {
        std::error_code ec;
        for (std::filesystem::directory_iterator it(cartella, ec), fine; !ec && it != fine; it.increment(ec)) {
            const std::string percorso = it->path().string();
            for (const std::string& prefisso : modelli) {
                if (percorso.size() == prefisso.size() + 6 && percorso.starts_with(prefisso)) {
                    std::error_code ignorato;
                    std::filesystem::remove(it->path(), ignorato);
                }
            }
        }
    }
}

Esito StatoArchivio::RiscriviArchivio(std::string_view contenuto) const {
    // The user's mark comes first: nothing, not even the backup, is written.
    if (const std::string archivio = DestinazioneFinale(PercorsoArchivio()); FileInSolaLettura(archivio))
        return Esito::Fallito("L'archivio " + archivio +
                              " è in sola lettura: le modifiche non vengono salvate. Per modificarlo, "
                              "ridai al file il permesso di scrittura.");
    RimuoviTemporaneiRimasti();
    // A failed backup does not stop the save: the rewrite is atomic on its own.
    ConservaCopia();
    const Esito esito = RiscriviFile(PercorsoArchivio(), contenuto);
    if (!esito)
        return Esito::Fallito("Impossibile salvare l'archivio: " + esito.motivo +
                              ". Il file precedente non è stato modificato.");
    return esito;
}

Esito StatoArchivio::RiscriviFile(const std::string& percorso, std::string_view contenuto) const {
    return ScriviFileAtomico(percorso, contenuto, guasto_);
}

bool StatoArchivio::DataPresente(std::string_view data) const {
    const auto cercata = LeggiData(data);
    if (!cercata)
        return false;
    const int chiave = ChiaveNumerica(*cercata);
    for (std::size_t i = 0; i < Archivio.size(); ++i)
        if (Archivio.Chiave(i) == chiave)
            return true;
    return false;
}

std::optional<Data> StatoArchivio::GiornoDiRiferimento() const {
    // The day just inserted stays the reference while it is in the archive.
    if (ultimaInserita_) {
        const int k = *ultimaInserita_;
        for (std::size_t i = 0; i < Archivio.size(); ++i)
            if (Archivio.Chiave(i) == k)
                return Data{std::chrono::year{k / 10000}, std::chrono::month{static_cast<unsigned>(k / 100 % 100)},
                            std::chrono::day{static_cast<unsigned>(k % 100)}};
    }
    if (Archivio.empty())
        return std::nullopt;
    return LeggiData(Campo(Archivio.back(), 0));
}

std::optional<Data> StatoArchivio::GiornoSuccessivo() const {
    const auto data = GiornoDiRiferimento();
    if (!data)
        return std::nullopt;
    return Data{std::chrono::sys_days{*data} + std::chrono::days{1}};
}

void StatoArchivio::CaricaAnno(int anno) {
    riepiloghi::RigheDellAnno(Archivio, anno, RigheAnno);
}

void StatoArchivio::CaricaMese(int mese) {
    riepiloghi::RigheDelMese(RigheAnno, mese, RigheMese);
}

int StatoArchivio::UltimoMeseAnno(int anno) {
    CaricaAnno(anno);
    return riepiloghi::UltimoMese(RigheAnno);
}

void StatoArchivio::CaricaAnni() {
    ElencoAnni.clear();
    std::bitset<10000> visti;
    int precedente = 0;
    for (std::size_t i = 0; i < Archivio.size(); ++i) {
        const int anno = Archivio.Chiave(i) / 10000;
        // Lines of one year mostly follow each other.
        if (anno == precedente || anno <= 0 || anno >= static_cast<int>(visti.size()))
            continue;
        precedente = anno;
        if (!visti[static_cast<std::size_t>(anno)]) {
            visti.set(static_cast<std::size_t>(anno));
            ElencoAnni.push_back(anno);
        }
    }
}

void StatoArchivio::CaricaServizi() {
    ElencoServizi.clear();
    ElencoServizi.reserve(Archivio.size());
    for (const auto& riga : Archivio)
        ElencoServizi.emplace_back(Campo(riga, 4));
    EliminaDuplicati(ElencoServizi);
}

std::string StatoArchivio::LeggiOrePreviste() const {
    std::string contenuto;
    bool assente = false;
    if (!EsisteFile(PercorsoOrePreviste()) || !LeggiFile(PercorsoOrePreviste(), contenuto, assente) || assente)
        return std::string(kOrePredefinite);
    std::string_view prima = contenuto;
    prima = prima.substr(0, prima.find('\n'));
    const auto inizio = prima.find_first_not_of(" \t\r");
    if (inizio == std::string_view::npos)
        return std::string(kOrePredefinite);
    prima = prima.substr(inizio, prima.find_last_not_of(" \t\r") - inizio + 1);
    // A file edited by hand into something that is not a time would break every new day.
    if (!OraValida(prima))
        return std::string(kOrePredefinite);
    return OraPerModulo(prima);
}

Esito StatoArchivio::ImpostaOrePreviste(std::string_view ora) {
    if (!OraValida(ora))
        return Esito::Fallito("L'orario \"" + std::string(ora) + "\" non è un orario valido.");
    const std::string modulo = OraPerModulo(ora);
    if (modulo == kOrePredefinite) {
        // Through a link, as every write: the link stays for the next default.
        const std::string file = DestinazioneFinale(PercorsoOrePreviste());
        struct stat st {};
        if (file.empty() || stat(file.c_str(), &st) != 0)
            return Esito::Riuscito();
        if (!S_ISREG(st.st_mode))
            return Esito::Fallito("Impossibile ripristinare l'orario predefinito: " + file +
                                  " non è un file normale ma " + DescriviTipoFile(st.st_mode) + ".");
        if (FileInSolaLettura(file))
            return Esito::Fallito("Impossibile ripristinare l'orario predefinito: il file " + file +
                                  " è in sola lettura.");
        if (unlink(file.c_str()) != 0 && errno != ENOENT)
            return Esito::Fallito("Impossibile ripristinare l'orario predefinito: " + DescriviErrore(errno) + ".");
        return Esito::Riuscito();
    }
    const Esito esito = RiscriviFile(PercorsoOrePreviste(), modulo + "\r\n");
    if (!esito)
        return Esito::Fallito("Impossibile salvare l'orario predefinito: " + esito.motivo + ".");
    return esito;
}

std::string StatoArchivio::PercorsoPredefiniti() const {
    return cartella_ + "predefiniti.txt";
}

Predefiniti StatoArchivio::LeggiPredefiniti() const {
    std::string contenuto;
    bool assente = false;
    if (!LeggiFile(PercorsoPredefiniti(), contenuto, assente) || assente)
        return {};
    return tempix::LeggiPredefiniti(contenuto);
}

Esito StatoArchivio::ImpostaPredefiniti(const Predefiniti& predefiniti) {
    // The text read back must give the same values: a patron saint's day
    // that no year has, or an hour that is not one, is left out by the reading.
    if (tempix::LeggiPredefiniti(ScriviPredefiniti(predefiniti)) != predefiniti)
        return Esito::Fallito("Le impostazioni non sono valide: controllare le ore e il giorno del santo patrono.");
    const std::string testo = ScriviPredefiniti(predefiniti);
    if (testo.empty()) {
        if (unlink(PercorsoPredefiniti().c_str()) != 0 && errno != ENOENT)
            return Esito::Fallito("Impossibile salvare le impostazioni: " + DescriviErrore(errno) + ".");
    } else if (const Esito scritto = RiscriviFile(PercorsoPredefiniti(), testo); !scritto) {
        return Esito::Fallito("Impossibile salvare le impostazioni: " + scritto.motivo + ".");
    }
    ImpostaPatrono(predefiniti.patrono);
    osservatori_.Avvisa();
    return Esito::Riuscito();
}

std::string StatoArchivio::OrePrevistePer(const Data& data) const {
    return OraDaMinuti(MinutiDelGiorno(Regole(), data));
}

RegoleOre StatoArchivio::Regole() const {
    return RegoleOre{LeggiOrePreviste(), LeggiPredefiniti()};
}

bool StatoArchivio::EsisteArchivio() const {
    return EsisteFile(PercorsoArchivio());
}

bool StatoArchivio::ArchivioPresente() const {
    if (!EsisteArchivio())
        return false;
    std::string contenuto;
    bool assente = false;
    if (!LeggiFile(PercorsoArchivio(), contenuto, assente) || assente)
        return false;
    bool trovata = false;
    PerOgniRiga(contenuto, [&](std::string_view byte, std::size_t) {
        trovata = RigaFileValida(byte);
        return !trovata;
    });
    return trovata;
}

EsitoAvvio StatoArchivio::PreparaAvvio() {
    EsitoAvvio avvio;
    // The patron saint's day counts among the holidays from the first view on.
    ImpostaPatrono(LeggiPredefiniti().patrono);
    Archivio.clear();
    RigheDanneggiate.clear();
    ElencoAnni.clear();
    // A data folder whose name is taken by a file (or lies under one) can
    // hold no archive: say that, not that the archive is missing.
    const std::string cartella = cartella_.size() > 1 ? cartella_.substr(0, cartella_.size() - 1) : cartella_;
    struct stat st {};
    const bool trovata = stat(cartella.c_str(), &st) == 0;
    if (trovata ? !S_ISDIR(st.st_mode) : errno == ENOTDIR) {
        avvio.leggibile = false;
        avvio.cartellaNonValida = true;
        avvio.motivo = "La cartella dei dati " + cartella + " non è una cartella: " +
                       (trovata ? "è " + DescriviTipoFile(st.st_mode) : DescriviErrore(ENOTDIR)) + ".";
        illeggibile_ = true;
        return avvio;
    }
    {
        // The default hours fall back to 07.12.00 when their file cannot be
        // read; the user is told once, here.
        int errore = 0;
        std::string tipo;
        const int fd = ApriFileNormale(PercorsoOrePreviste(), errore, tipo);
        if (fd >= 0)
            close(fd);
        else if (!tipo.empty())
            avvio.avvisoOrePreviste = "Il file " + PercorsoOrePreviste() + " non è un file normale ma " + tipo +
                                      ": viene usato l'orario predefinito 07.12.00.";
        else if (errore != ENOENT)
            avvio.avvisoOrePreviste = "Impossibile leggere il file " + PercorsoOrePreviste() + " (" +
                                      DescriviErrore(errore) + "): viene usato l'orario predefinito 07.12.00.";
    }
    if (!EsisteArchivio()) {
        illeggibile_ = false;
        return avvio;
    }
    if (Esito letto = CaricaArchivio(); !letto) {
        avvio.leggibile = false;
        avvio.motivo = letto.motivo;
        return avvio;
    }
    CaricaAnni();
    avvio.presente = !Archivio.empty();
    for (const auto& danneggiata : RigheDanneggiate)
        avvio.righeDanneggiate.push_back(danneggiata.numero);
    return avvio;
}

void StatoArchivio::CalcolaContatoriMese() {
    Contatori = ContaGiorni(RigheMese);
}
void StatoArchivio::CalcolaContatoriAnno() {
    Contatori = ContaGiorni(RigheAnno);
}
void StatoArchivio::ContaTurniMese() {
    Turni = ContaTurni(RigheMese);
}

long long StatoArchivio::DiffAnno(int anno) const {
    return riepiloghi::DiffAnno(Archivio, anno);
}

void StatoArchivio::ImpostaGuastoScrittura(std::function<bool(FaseScrittura)> guasto) {
    guasto_ = std::move(guasto);
}

StatoArchivio& Stato() {
    static StatoArchivio stato(PercorsoProgramma());
    return stato;
}

} // namespace tempix
