#include "core/StatoArchivio.h"

#include "core/Cp1252.h"
#include "core/Elenchi.h"
#include "core/FileDisco.h"
#include "core/IndiceArchivio.h"
#include "core/Ore.h"
#include "core/Percorsi.h"
#include "core/Riga.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <bitset>
#include <memory>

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
Esito LeggiFile(const std::string& percorso, std::string& contenuto, bool& assente,
                std::string_view nome = "il file") {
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

bool Cifra(char c) {
    return static_cast<unsigned char>(c - '0') < 10;
}

// Where the date field of a line ends (8 to 10 characters, then ";" or the
// end), read by position: the views run this for every archive line, once
// per year shown. 0 when the field cannot be a date.
std::size_t FineData(std::string_view riga) {
    const char* p = riga.data();
    const std::size_t n = riga.size();
    auto termina = [p, n](std::size_t i) { return i == n || (i < n && p[i] == ';'); };
    const std::size_t q = n < 8 ? 0 : termina(8) ? 8 : termina(9) ? 9 : termina(10) ? 10 : 0;
    if (q == 0 || p[q - 5] != '/' || !Cifra(p[q - 4]) || !Cifra(p[q - 3]) || !Cifra(p[q - 2]) || !Cifra(p[q - 1]) ||
        !Cifra(p[q - 6]))
        return 0;
    return q;
}

bool AnnoMese(std::string_view riga, int& anno, int& mese) {
    const std::size_t q = FineData(riga);
    if (q == 0)
        return false;
    const char* p = riga.data();
    anno = (p[q - 4] - '0') * 1000 + (p[q - 3] - '0') * 100 + (p[q - 2] - '0') * 10 + (p[q - 1] - '0');
    if (p[q - 7] == '/') {
        mese = p[q - 6] - '0';
        return true;
    }
    if (q < 9 || !Cifra(p[q - 7]) || p[q - 8] != '/')
        return false;
    mese = (p[q - 7] - '0') * 10 + (p[q - 6] - '0');
    return true;
}


} // namespace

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
        return letto;
    }
    illeggibile_ = false;
    // The lines point into the bytes read; only lines with letters beyond
    // ASCII get a UTF-8 copy, appended after the file's bytes.
    const std::size_t dimensione = blocco.usati;
    std::optional<Indice> indice;
    if (usaIndice_ && !assente)
        indice = LeggiIndice(PercorsoIndice(), std::string_view(blocco.dati.get(), dimensione));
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
            if (v.chiave < 0)
                RigheDanneggiate.push_back({i + 1, std::string(Archivio.Testo() + inizio, lunghezza)});
            else if (v.lunghezza & kNonAscii)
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
        if (chiave < 0)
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

Esito StatoArchivio::SalvaArchivio() {
    if (illeggibile_)
        return Esito::Fallito("L'archivio non è stato letto correttamente: non viene riscritto per non perdere dati.");
    // Every line got its date key when it came in: -1 marks one that is not valid.
    std::size_t dimensione = 0;
    for (std::size_t i = 0; i < Archivio.size(); ++i) {
        if (Archivio.Chiave(i) < 0)
            return Esito::Fallito("Archivio non salvato: la riga " + std::to_string(i + 1) + " non è valida. " +
                                  ValidaRiga(Archivio[i]).motivo);
        dimensione += Archivio[i].size() + 2;
    }
    for (const auto& danneggiata : RigheDanneggiate)
        dimensione += danneggiata.byte.size() + 2;
    // Stable, so the two halves of a split day keep the order they were
    // written in; an archive already in date order is written as it is.
    std::vector<std::size_t> ordine;
    if (!Archivio.InOrdineDiData()) {
        ordine.resize(Archivio.size());
        for (std::size_t i = 0; i < ordine.size(); ++i)
            ordine[i] = i;
        std::stable_sort(ordine.begin(), ordine.end(),
                         [this](std::size_t a, std::size_t b) { return Archivio.Chiave(a) < Archivio.Chiave(b); });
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
    voci.reserve(Archivio.size() + RigheDanneggiate.size());
    auto registra = [&](const char* inizio, int chiave, bool ascii) {
        const auto lunghezza = static_cast<std::size_t>(scrivi - inizio);
        voci.push_back(Voce(lunghezza, 2, ascii, chiave));
        return lunghezza <= kMassimaLunghezza;
    };
    bool indicizzabile = true;
    for (std::size_t k = 0; k < Archivio.size(); ++k) {
        const std::size_t i = ordine.empty() ? k : ordine[k];
        const std::string_view riga = Archivio[i];
        const char* inizio = scrivi;
        if (Archivio.Ascii(i)) {
            std::memcpy(scrivi, riga.data(), riga.size());
            scrivi += riga.size();
        } else {
            scrivi = ScriviCp1252(riga, scrivi);
        }
        if (!scrivi)
            return Esito::Fallito("Archivio non salvato: la riga " + std::to_string(i + 1) +
                                  " contiene caratteri che l'archivio non può registrare.");
        indicizzabile &= registra(inizio, Archivio.Chiave(i), Archivio.Ascii(i));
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
    const std::string_view contenuto(buffer.get(), static_cast<std::size_t>(scrivi - buffer.get()));
    if (Esito scritto = RiscriviArchivio(contenuto); !scritto)
        return scritto;
    if (usaIndice_ && indicizzabile && !(guasto_ && guasto_(FaseScrittura::Indice)))
        ScriviIndice(PercorsoIndice(), contenuto, voci);
    for (std::size_t j = 0; j < RigheDanneggiate.size(); ++j)
        RigheDanneggiate[j].numero = Archivio.size() + j + 1;
    return Esito::Riuscito();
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
    // A rewrite cut short (power loss, a killed program) leaves its temporary
    // file behind, as large as the archive; only one copy of the program
    // works on a folder, so any such file is a leftover. They lie beside the
    // files really written, which for a link is the folder of its target.
    std::vector<std::string> modelli;
    for (const std::string& file : {DestinazioneFinale(PercorsoArchivio()), PercorsoCopia(),
                                    DestinazioneFinale(PercorsoOrePreviste())})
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
    // Leftovers can only come from an earlier run: once is enough.
    if (!rimastiRimossi_) {
        RimuoviTemporaneiRimasti();
        rimastiRimossi_ = true;
    }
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

std::optional<Data> StatoArchivio::GiornoSuccessivo() const {
    if (Archivio.empty())
        return std::nullopt;
    const auto data = LeggiData(Campo(Archivio.back(), 0));
    if (!data)
        return std::nullopt;
    return Data{std::chrono::sys_days{*data} + std::chrono::days{1}};
}

void StatoArchivio::CaricaAnno(int anno) {
    // The strings already in the table are overwritten, not freed and made
    // again: the multi-year view rebuilds this table once per year.
    std::size_t righe = 0;
    if (anno >= 1 && anno <= 9999) {
        for (std::size_t i = 0; i < Archivio.size(); ++i) {
            if (Archivio.Chiave(i) / 10000 != anno)
                continue;
            if (righe == RigheAnno.size())
                RigheAnno.emplace_back();
            std::string& riga = RigheAnno[righe++];
            riga.assign(Archivio[i]);
            riga += ';';
            char indice[24];
            riga.append(indice, std::to_chars(indice, indice + sizeof indice, i).ptr);
        }
    }
    RigheAnno.resize(righe);
}

void StatoArchivio::CaricaMese(int mese) {
    std::size_t righe = 0;
    for (const auto& riga : RigheAnno) {
        int a, m;
        if (!AnnoMese(riga, a, m) || m != mese)
            continue;
        if (righe == RigheMese.size())
            RigheMese.emplace_back();
        RigheMese[righe++].assign(riga);
    }
    RigheMese.resize(righe);
}

int StatoArchivio::UltimoMeseAnno(int anno) {
    CaricaAnno(anno);
    int a = 0, m = 0;
    if (RigheAnno.empty() || !AnnoMese(RigheAnno.back(), a, m))
        return 0;
    return m;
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
    long long totale = 0;
    if (anno < 1 || anno > 9999)
        return 0;
    for (std::size_t i = 0; i < Archivio.size(); ++i) {
        if (Archivio.Chiave(i) / 10000 != anno)
            continue;
        const auto campi = DividiCampi(Archivio[i]);
        if (campi.size() < 6)
            continue;
        totale += DiffGiorno(campi[0], campi[1], campi[2], campi[5]);
    }
    return totale;
}

void StatoArchivio::ImpostaGuastoScrittura(std::function<bool(FaseScrittura)> guasto) {
    guasto_ = std::move(guasto);
}

StatoArchivio& Stato() {
    static StatoArchivio stato(PercorsoProgramma());
    return stato;
}

} // namespace tempix
