#include "core/StatoArchivio.h"

#include "core/Cp1252.h"
#include "core/Elenchi.h"
#include "core/FileDisco.h"
#include "core/Impronta.h"
#include "core/MemoriaRighe.h"
#include "core/Ore.h"
#include "core/Percorsi.h"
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
#include <unordered_map>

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

// The lines of a file's bytes (without CR LF or LF), blank ones left out.
std::vector<std::string_view> RigheDi(std::string_view byte) {
    std::vector<std::string_view> righe;
    PerOgniRiga(byte, [&righe](std::string_view riga, std::size_t) {
        if (!RigaVuota(riga))
            righe.push_back(riga);
        return true;
    });
    return righe;
}

// The lines of `a` that `b` does not hold, as many times as `a` has them more.
std::vector<std::string_view> Mancanti(const std::vector<std::string_view>& a, const std::vector<std::string_view>& b) {
    std::unordered_map<std::string_view, std::size_t> conta;
    conta.reserve(b.size());
    for (const std::string_view riga : b)
        ++conta[riga];
    std::vector<std::string_view> mancanti;
    for (const std::string_view riga : a) {
        auto trovata = conta.find(riga);
        if (trovata != conta.end() && trovata->second > 0)
            --trovata->second;
        else
            mancanti.push_back(riga);
    }
    return mancanti;
}

// Adds lines read from the file (Windows-1252) to a table, the damaged ones
// to the lines kept verbatim.
void AggiungiRighe(const std::vector<std::string>& righe, TabellaRighe& tabella,
                   std::vector<RigaDanneggiata>& danneggiate) {
    for (const std::string& byte : righe) {
        const auto testo = Cp1252ToUtf8(byte);
        if (testo && RigaValida(*testo))
            tabella.push_back(*testo);
        else if (!RigaVuota(byte))
            danneggiate.push_back({0, byte});
    }
}

// What an old file gained over `base`, the bytes it held when last read or
// written: the lines added after them when the file only grew, else every
// line `base` did not have.
std::vector<std::string> Aggiunte(std::string_view base, std::string_view ora) {
    std::vector<std::string> aggiunte;
    if (ora.size() >= base.size() && (base.empty() || base.back() == '\n') && ora.starts_with(base)) {
        for (const std::string_view riga : RigheDi(ora.substr(base.size())))
            aggiunte.emplace_back(riga);
        return aggiunte;
    }
    for (const std::string_view riga : Mancanti(RigheDi(ora), RigheDi(base)))
        aggiunte.emplace_back(riga);
    return aggiunte;
}

// Reads a whole file into a string; false when it cannot be read (a missing file is empty).
bool LeggiTuttoIlFile(const std::string& percorso, std::string& contenuto) {
    contenuto.clear();
    int errore = 0;
    std::string tipo;
    const int fd = ApriFileNormale(percorso, errore, tipo);
    if (fd < 0)
        return errore == ENOENT;
    char buffer[65536];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            close(fd);
            return false;
        }
        if (n == 0)
            break;
        contenuto.append(buffer, static_cast<std::size_t>(n));
    }
    close(fd);
    return true;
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
    if (!letto) {
        Archivio.clear();
        // Never an empty archive in its place: a later save would overwrite the real one.
        illeggibile_ = true;
        impronta_ = {};
        contenutoLetto_.clear();
        letto_ = false;
        return letto;
    }
    illeggibile_ = false;
    letto_ = true;
    // The digest of the bytes read answers the later question whether another program changed the file.
    PrendiImpronta(ImprontaByte(assente ? std::string_view() : std::string_view(blocco.dati.get(), blocco.usati)));
    // The lines point into the bytes read; only lines with letters beyond
    // ASCII get a UTF-8 copy, appended after the file's bytes.
    const std::size_t dimensione = blocco.usati;
    Archivio.AdottaTesto(std::move(blocco.dati), dimensione, blocco.capacita);
    contenutoLetto_.Condividi(Archivio.TestoCondiviso(), dimensione);
    std::string utf8;
    // A line whose UTF-8 text is appended to the table: its day is read from there.
    auto aggiungiConvertita = [&](std::string_view testo) {
        const std::size_t inizio = Archivio.AccodaTesto(testo);
        const std::string_view copia(Archivio.Testo() + inizio, testo.size());
        const auto giorno = LeggiRiga(copia);
        if (!giorno)
            return false;
        Archivio.AggiungiDalTesto(inizio, copia.size(), giorno->Chiave(), false, *giorno);
        return true;
    };
    Archivio.reserve(dimensione / 40 + 16);
    std::size_t numero = 0; // the file's line number, damaged lines included
    MemoriaRighe memoria;
    // One for every line: each reading fills it anew, and clearing it per line costs.
    RigaFile letta;
    std::size_t pos = 0;
    while (pos < dimensione) {
        const std::string_view resto(Archivio.Testo() + pos, dimensione - pos);
        const std::size_t inizio = pos;
        ++numero;
        const bool letto = memoria.Leggi(resto, letta);
        if (letto && !letta.cp1252) {
            pos += letta.avanti;
            Archivio.AggiungiDalTesto(inizio, letta.lunghezza, letta.chiave, true, letta.giorno);
            continue;
        }
        if (const auto* convertita = letto ? memoria.Convertita() : nullptr) {
            // A remembered tail already in UTF-8: the date (ASCII) and it, appended.
            pos += letta.avanti;
            char data[16];
            const std::size_t byteData = memoria.ByteData();
            std::memcpy(data, Archivio.Testo() + inizio, byteData);
            const std::size_t dove = Archivio.AccodaTesto(std::string_view(data, byteData));
            Archivio.AccodaTesto(convertita->utf8);
            Giorno giorno = letta.giorno;
            giorno.servizio =
                std::string_view(Archivio.Testo() + dove + byteData + convertita->servizioDa, convertita->servizioByte);
            giorno.tipo = convertita->tipo;
            Archivio.AggiungiDalTesto(dove, byteData + convertita->utf8.size(), letta.chiave, false, giorno);
            continue;
        }
        // A Windows-1252 byte takes at most three bytes in UTF-8. Only the
        // service holds such bytes: what follows it keeps its length.
        const char* fine = nullptr;
        if (letto) {
            utf8.resize(letta.lunghezza * 3);
            fine = ScriviUtf8(std::string_view(Archivio.Testo() + inizio, letta.lunghezza), utf8.data());
        }
        if (fine) {
            pos += letta.avanti;
            const char* riga = Archivio.Testo() + inizio;
            const auto lunghezza = static_cast<std::size_t>(fine - utf8.data());
            const std::size_t primaDelServizio = static_cast<std::size_t>(letta.giorno.servizio.data() - riga);
            const std::size_t dopoIlServizio = letta.lunghezza - primaDelServizio - letta.giorno.servizio.size();
            const std::size_t dove = Archivio.AccodaTesto(std::string_view(utf8.data(), lunghezza));
            Giorno giorno = letta.giorno;
            giorno.servizio = std::string_view(Archivio.Testo() + dove + primaDelServizio,
                                               lunghezza - primaDelServizio - dopoIlServizio);
            giorno.tipo = ClassificaServizio(giorno.servizio);
            Archivio.AggiungiDalTesto(dove, lunghezza, letta.chiave, false, giorno);
            continue;
        }
        // Any other line: split at LF, without its CR, checked in full.
        const auto* lf = static_cast<const char*>(std::memchr(resto.data(), '\n', resto.size()));
        std::string_view riga = lf ? resto.substr(0, static_cast<std::size_t>(lf - resto.data())) : resto;
        pos += lf ? riga.size() + 1 : riga.size();
        if (!riga.empty() && riga.back() == '\r')
            riga.remove_suffix(1);
        bool valida = false;
        if (SoloAscii(riga)) {
            if (const auto giorno = LeggiRiga(riga)) {
                Archivio.AggiungiDalTesto(inizio, riga.size(), giorno->Chiave(), true, *giorno);
                valida = true;
            }
        } else if (const auto utf8Riga = Cp1252ToUtf8(riga)) {
            valida = aggiungiConvertita(*utf8Riga);
        }
        if (!valida && !RigaVuota(riga))
            RigheDanneggiate.push_back({numero, std::string(riga)});
    }
    // Archives edited by hand or by other programs may not be in date order:
    // every view reads them in order, and the next save writes them so.
    Archivio.OrdinaPerData();
    return Esito::Riuscito();
}

Esito StatoArchivio::Scrivi(TabellaRighe& tabella) {
    if (!modificheNegate_.empty())
        return Esito::Fallito(modificheNegate_);
    if (illeggibile_)
        return Esito::Fallito("L'archivio non è stato letto correttamente: non viene riscritto per non perdere dati.");
    RimuoviTemporaneiRimasti();
    // Every line got its date key when it came in: -1 marks one that is not valid.
    for (std::size_t i = 0; i < tabella.size(); ++i) {
        if (tabella.Chiave(i) < 0)
            return Esito::Fallito("Archivio non salvato: la riga " + std::to_string(i + 1) + " non è valida. " +
                                  ValidaRiga(tabella[i]).motivo);
    }
    // The file's bytes: the valid lines in date order, then the damaged ones.
    std::vector<std::size_t> ordine;
    std::string errore;
    auto componi = [&]() -> std::string {
        std::size_t dimensione = 0;
        for (std::size_t i = 0; i < tabella.size(); ++i)
            dimensione += tabella[i].size() + 2;
        for (const auto& danneggiata : RigheDanneggiate)
            dimensione += danneggiata.byte.size() + 2;
        // Stable, so the two halves of a split day keep the order they were
        // written in; an archive already in date order is written as it is.
        ordine.clear();
        if (!tabella.InOrdineDiData()) {
            ordine.resize(tabella.size());
            for (std::size_t i = 0; i < ordine.size(); ++i)
                ordine[i] = i;
            std::stable_sort(ordine.begin(), ordine.end(), [&tabella](std::size_t x, std::size_t y) {
                return tabella.Chiave(x) < tabella.Chiave(y);
            });
        }
        // Windows-1252 takes no more bytes than UTF-8: the buffer is large enough.
        std::string buffer(dimensione, '\0');
        char* scrivi = buffer.data();
        auto accapo = [&scrivi] {
            scrivi[0] = '\r';
            scrivi[1] = '\n';
            scrivi += 2;
        };
        for (std::size_t k = 0; k < tabella.size(); ++k) {
            const std::size_t i = ordine.empty() ? k : ordine[k];
            const std::string_view riga = tabella[i];
            if (tabella.Ascii(i)) {
                std::memcpy(scrivi, riga.data(), riga.size());
                scrivi += riga.size();
            } else {
                scrivi = ScriviCp1252(riga, scrivi);
            }
            if (!scrivi) {
                errore = "Archivio non salvato: la riga " + std::to_string(i + 1) +
                         " contiene caratteri che l'archivio non può registrare.";
                return {};
            }
            accapo();
        }
        // Damaged lines go back verbatim after the valid ones, so nothing the user wrote is lost.
        for (const auto& danneggiata : RigheDanneggiate) {
            std::memcpy(scrivi, danneggiata.byte.data(), danneggiata.byte.size());
            scrivi += danneggiata.byte.size();
            accapo();
        }
        buffer.resize(static_cast<std::size_t>(scrivi - buffer.data()));
        return buffer;
    };
    std::string contenuto = componi();
    if (!errore.empty())
        return Esito::Fallito(errore);
    // The same bytes as the file holds: nothing to write, and the backup keeps
    // the archive as it was before the last real change.
    std::uint64_t digest = ImprontaByte(contenuto);
    const bool uguale = impronta_.presente && impronta_.dimensione == contenuto.size() && impronta_.digest == digest &&
                        !CambiatoSulDisco(false) && !copiaDaMemoria_;
    if (!uguale) {
        // What the old file gained during the save joins the table, and the
        // whole is written again: lines another program appends are never lost.
        auto unisci = [&](const std::vector<std::string>& aggiunte) {
            AggiungiRighe(aggiunte, tabella, RigheDanneggiate);
            return componi();
        };
        std::string scritto;
        bool accodate = false;
        if (Esito sostituito = SostituisciArchivio(std::move(contenuto), unisci, scritto, accodate); !sostituito)
            return sostituito;
        if (accodate) {
            // Lines another program added during the save were appended to
            // the new file: the table is what the file now holds.
            CaricaArchivio();
            return Esito::Riuscito();
        }
        digest = ImprontaByte(scritto);
        PrendiImpronta(digest);
        contenutoLetto_ = std::move(scritto);
        letto_ = true;
    }
    RimuoviIndiceVecchio();
    // Archivio becomes what the file now holds, line for line and in its order.
    tabella.OrdinaPerData();
    if (&tabella != &Archivio)
        Archivio = std::move(tabella);
    for (std::size_t j = 0; j < RigheDanneggiate.size(); ++j)
        RigheDanneggiate[j].numero = Archivio.size() + j + 1;
    return Esito::Riuscito();
}

Esito StatoArchivio::SostituisciArchivio(std::string contenuto,
                                         const std::function<std::string(const std::vector<std::string>&)>& unisci,
                                         std::string& scritto, bool& accodate) {
    accodate = false;
    auto fallisce = [this](FaseScrittura fase) { return guasto_ && guasto_(fase); };
    auto fallito = [](const std::string& motivo) {
        return Esito::Fallito("Impossibile salvare l'archivio: " + motivo +
                              ". Il file precedente non è stato modificato.");
    };
    int codiceLegami = 0;
    const std::string archivio = DestinazioneFinale(PercorsoArchivio(), &codiceLegami);
    if (archivio.empty())
        return fallito("impossibile seguire il collegamento " + PercorsoArchivio() + " (" +
                       DescriviErrore(codiceLegami) + ")");
    // The user's mark comes first: nothing, not even the backup, is written.
    if (FileInSolaLettura(archivio))
        return Esito::Fallito("L'archivio " + archivio +
                              " è in sola lettura: le modifiche non vengono salvate. Per modificarlo, "
                              "ridai al file il permesso di scrittura.");
    const std::string cartella = CartellaDi(archivio);
    std::error_code ec;
    std::filesystem::create_directories(cartella, ec);
    if (ec)
        return fallito("impossibile creare la cartella " + cartella + " (" + DescriviErrore(ec.value()) + ")");
    if (struct stat st{}; stat(archivio.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
        return fallito("il file " + archivio + " non è un file normale ma " + DescriviTipoFile(st.st_mode));
    RimuoviTemporaneiRimasti();
    const std::string copia = PercorsoCopia();

    // What the file held when last read or written; without a reading
    // nothing is known of it, and it is simply replaced.
    std::string base = letto_ ? std::string(contenutoLetto_.Vista()) : std::string();
    const bool confronta = letto_ && unisci;
    std::string vecchio; // the old archive once out of its place: the backup to be
    auto pulisci = [&] {
        if (!vecchio.empty())
            unlink(vecchio.c_str());
    };
    // More than one round only where the old file can be neither exchanged nor
    // linked: its gains are then merged before the rename, ten times at most.
    for (int giro = 0;; ++giro) {
        std::string temporaneo;
        if (Esito pronto = PreparaFileNuovo(archivio, contenuto, guasto_, 0600, temporaneo); !pronto) {
            pulisci();
            return fallito(pronto.motivo);
        }
        Sostituzione come = Sostituzione::NonScambiabile;
        if (const int codice = tempix::Sostituisci(temporaneo, archivio, guasto_, come); codice != 0) {
            unlink(temporaneo.c_str());
            pulisci();
            return fallito("impossibile sostituire il file " + archivio + " (" + DescriviErrore(codice) + ")");
        }
        std::string fuori; // the file that left its place, readable under this name
        if (come == Sostituzione::Scambiato) {
            fuori = temporaneo;
        } else if (come == Sostituzione::NonScambiabile) {
            // The old file keeps a second name through the rename; a folder
            // without hard links gets a copy, checked once more just before.
            struct stat st {};
            if (stat(archivio.c_str(), &st) == 0) {
                const std::string legame = copia + ".tmp-legame";
                unlink(legame.c_str());
                if (!fallisce(FaseScrittura::CopiaLegame) && link(archivio.c_str(), legame.c_str()) == 0) {
                    fuori = legame;
                } else {
                    std::string adesso;
                    if (!LeggiTuttoIlFile(archivio, adesso)) {
                        unlink(temporaneo.c_str());
                        pulisci();
                        return fallito("impossibile leggere il file " + archivio);
                    }
                    if (confronta && giro < 10) {
                        if (const auto aggiunte = Aggiunte(base, adesso); !aggiunte.empty()) {
                            unlink(temporaneo.c_str());
                            base = std::move(adesso);
                            contenuto = unisci(aggiunte);
                            continue;
                        }
                    }
                    if (vecchio.empty()) {
                        std::string copiaNuova;
                        if (PreparaFileNuovo(copia, adesso, {}, 0600, copiaNuova))
                            vecchio = copiaNuova;
                    }
                }
            }
            if (rename(temporaneo.c_str(), archivio.c_str()) != 0) {
                const int codice = errno;
                unlink(temporaneo.c_str());
                if (!fuori.empty())
                    unlink(fuori.c_str());
                pulisci();
                return fallito("impossibile sostituire il file " + archivio + " (" + DescriviErrore(codice) + ")");
            }
        }
        SincronizzaCartella(cartella, guasto_);
        // What the old file gained since it was checked is read once no one
        // is still writing to it, and appended to the new file, as the other
        // program itself would have: one round, however busy that program is.
        if (!fuori.empty() && confronta) {
            AttendiSenzaScrittori(fuori, 200);
            std::string lasciato;
            std::vector<std::string> aggiunte;
            if (LeggiTuttoIlFile(fuori, lasciato))
                aggiunte = Aggiunte(base, lasciato);
            if (!aggiunte.empty()) {
                std::string righe;
                for (const std::string& riga : aggiunte)
                    righe += riga + "\r\n";
                if (const int fd = open(archivio.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC | O_NOFOLLOW); fd >= 0) {
                    // A last line without its line end is not glued to the first added.
                    struct stat st {};
                    char ultimo = '\n';
                    if (fstat(fd, &st) == 0 && st.st_size > 0 && pread(fd, &ultimo, 1, st.st_size - 1) == 1 &&
                        ultimo != '\n')
                        righe.insert(0, "\r\n");
                    std::string_view resto = righe;
                    while (!resto.empty()) {
                        const ssize_t n = write(fd, resto.data(), resto.size());
                        if (n < 0 && errno == EINTR)
                            continue;
                        if (n <= 0)
                            break;
                        resto.remove_prefix(static_cast<std::size_t>(n));
                    }
                    fsync(fd);
                    close(fd);
                    accodate = true;
                }
            }
        }
        if (!fuori.empty())
            vecchio = fuori;
        break;
    }
    scritto = std::move(contenuto);

    // The save succeeded: only now does the backup change.
    if (copiaTrattenuta_ && !copiaDaMemoria_) {
        // It holds the days of a version the user chose not to keep.
    } else if (copiaDaMemoria_) {
        std::string copiaNuova;
        if (!fallisce(FaseScrittura::CopiaRinomina) &&
            PreparaFileNuovo(copia, *copiaDaMemoria_, {}, 0600, copiaNuova) &&
            rename(copiaNuova.c_str(), copia.c_str()) != 0)
            unlink(copiaNuova.c_str());
        copiaDaMemoria_.reset();
        copiaTrattenuta_ = false;
    } else if (!vecchio.empty() && !fallisce(FaseScrittura::CopiaRinomina) &&
               rename(vecchio.c_str(), copia.c_str()) == 0) {
        vecchio.clear();
        SincronizzaCartella(CartellaDi(copia));
    }
    if (!vecchio.empty())
        unlink(vecchio.c_str());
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

bool StatoArchivio::RileggiSeCambiato(bool& ripristina) {
    ripristina = false;
    if (illeggibile_ || !CambiatoSulDisco(true))
        return false;
    TabellaRighe aperta = Archivio;
    std::vector<RigaDanneggiata> danneggiateAperte = RigheDanneggiate;
    const bool avevaLetto = letto_;
    const ByteLetti vecchio = std::move(contenutoLetto_);
    CaricaArchivio();
    CaricaAnni();
    if (illeggibile_ || !avevaLetto)
        return true;
    // Lines read before that the file no longer holds: another program
    // emptied, shrank, deleted or replaced it. Only days count.
    const auto righeVecchie = RigheDi(vecchio.Vista());
    const auto righeOra = RigheDi(contenutoLetto_.Vista());
    std::size_t perse = 0;
    for (const std::string_view riga : Mancanti(righeVecchie, righeOra))
        perse += RigaFileValida(riga) ? 1 : 0;
    if (perse == 0)
        return true;
    const PerditaArchivio perdita{Archivio.size(), aperta.size(), perse};
    bool rimetti = true;
    if (domanda_.funzione) {
        domandaInCorso_ = true;
        rimetti = domanda_.funzione(perdita);
        domandaInCorso_ = false;
    }
    if (rimetti) {
        // The open days, with whatever the other program added beside them.
        std::vector<std::string> aggiunte;
        for (const std::string_view riga : Mancanti(righeOra, righeVecchie))
            aggiunte.emplace_back(riga);
        AggiungiRighe(aggiunte, aperta, danneggiateAperte);
        Archivio = std::move(aperta);
        RigheDanneggiate = std::move(danneggiateAperte);
        // The file as it is now never becomes the backup: the version read before does.
        copiaDaMemoria_ = std::string(vecchio.Vista());
        ripristina = true;
    } else {
        // The other version stays; the backup keeps the days at once, and no
        // later save of this run replaces it.
        if (!copiaTrattenuta_) {
            const std::string copia = PercorsoCopia();
            std::string nuova;
            if (PreparaFileNuovo(copia, vecchio.Vista(), {}, 0600, nuova) && rename(nuova.c_str(), copia.c_str()) != 0)
                unlink(nuova.c_str());
        }
        copiaTrattenuta_ = true;
        copiaDaMemoria_.reset();
    }
    CaricaAnni();
    return true;
}

Esito StatoArchivio::Aggiorna() {
    // A question already on screen: the same answer is on its way.
    if (domandaInCorso_)
        return Esito::Riuscito();
    if (illeggibile_) {
        // A file that could not be read is tried again when it changed.
        if (!CambiatoSulDisco(true))
            return Esito::Riuscito();
        const Esito letto = CaricaArchivio();
        CaricaAnni();
        osservatori_.Avvisa();
        return letto;
    }
    bool ripristina = false;
    if (!RileggiSeCambiato(ripristina))
        return Esito::Riuscito();
    Esito esito = illeggibile_ ? Esito::Fallito("L'archivio non è stato letto correttamente: non viene riscritto per "
                                                "non perdere dati.")
                               : Esito::Riuscito();
    if (ripristina)
        esito = Scrivi(Archivio);
    if (ripristina && esito)
        CaricaAnni();
    osservatori_.Avvisa();
    return esito;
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
    bool ripristina = false;
    // Lines another program added meanwhile stay: the new day joins them.
    const bool riletto = RileggiSeCambiato(ripristina);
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
            const auto mostrato = LeggiRiga(quale.testo);
            return finisci(Esito::Fallito("L'orario del " + (mostrato ? ScriviData(mostrato->data) : std::string()) +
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
    bool ripristina = false;
    bool riletto = RileggiSeCambiato(ripristina);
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
        const auto mostrato = LeggiRiga(quale.testo);
        const std::string data = mostrato ? ScriviData(mostrato->data) : std::string();
        return finisci(Esito::Fallito("L'orario del " + data +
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

std::string StatoArchivio::PercorsoCopia() const {
    const std::string archivio = DestinazioneFinale(PercorsoArchivio());
    return (archivio.empty() ? PercorsoArchivio() : archivio) + ".bak";
}

void StatoArchivio::RimuoviIndiceVecchio() {
    // Earlier versions kept "tempix.idx" beside the archive; nothing reads it now.
    if (indiceRimosso_)
        return;
    indiceRimosso_ = true;
    unlink((cartella_ + "tempix.idx").c_str());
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
         {DestinazioneFinale(PercorsoArchivio()), PercorsoCopia(), DestinazioneFinale(PercorsoOrePreviste()),
          DestinazioneFinale(PercorsoPredefiniti()), PercorsoImpostazioniSospese()})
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

Esito StatoArchivio::RiscriviArchivio(std::string_view contenuto) {
    std::string scritto;
    bool accodate = false;
    return SostituisciArchivio(std::string(contenuto), {}, scritto, accodate);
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
    if (Archivio.empty() || Archivio.Chiave(Archivio.size() - 1) < 0)
        return std::nullopt;
    return Archivio.Giorno(Archivio.size() - 1).data;
}

std::optional<Data> StatoArchivio::GiornoSuccessivo() const {
    const auto data = GiornoDiRiferimento();
    if (!data)
        return std::nullopt;
    return Data{std::chrono::sys_days{*data} + std::chrono::days{1}};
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
    // Oldest first even for a table not in date order.
    std::sort(ElencoAnni.begin(), ElencoAnni.end());
}

void StatoArchivio::CaricaServizi() {
    ElencoServizi.clear();
    ElencoServizi.reserve(Archivio.size());
    for (std::size_t i = 0; i < Archivio.size(); ++i)
        if (Archivio.Chiave(i) >= 0)
            ElencoServizi.emplace_back(Archivio.Giorno(i).servizio);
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
    if (!modificheNegate_.empty())
        return Esito::Fallito(modificheNegate_);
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

Esito StatoArchivio::ScriviFilePredefiniti(const Predefiniti& predefiniti) {
    const std::string testo = ScriviPredefiniti(predefiniti);
    if (testo.empty()) {
        // A link is written through, as every write, and stays for the next
        // settings: its target becomes empty. A plain file is removed.
        const std::string file = DestinazioneFinale(PercorsoPredefiniti());
        struct stat st {};
        if (!file.empty() && file != PercorsoPredefiniti()) {
            if (stat(file.c_str(), &st) != 0 && errno == ENOENT)
                return Esito::Riuscito();
        } else if (unlink(PercorsoPredefiniti().c_str()) == 0 || errno == ENOENT) {
            return Esito::Riuscito();
        } else {
            return Esito::Fallito("Impossibile salvare le impostazioni: " + DescriviErrore(errno) + ".");
        }
    }
    if (const Esito scritto = RiscriviFile(PercorsoPredefiniti(), testo); !scritto)
        return Esito::Fallito("Impossibile salvare le impostazioni: " + scritto.motivo + ".");
    return Esito::Riuscito();
}

Esito StatoArchivio::ImpostaPredefiniti(const Predefiniti& predefiniti) {
    if (!modificheNegate_.empty())
        return Esito::Fallito(modificheNegate_);
    // The text read back must give the same values: a patron saint's day
    // that no year has, or an hour that is not one, is left out by the reading.
    if (tempix::LeggiPredefiniti(ScriviPredefiniti(predefiniti)) != predefiniti)
        return Esito::Fallito("Le impostazioni non sono valide: controllare le ore e il giorno del santo patrono.");
    if (Esito scritto = ScriviFilePredefiniti(predefiniti); !scritto)
        return scritto;
    ImpostaPatrono(predefiniti.patrono);
    osservatori_.Avvisa();
    return Esito::Riuscito();
}

std::string StatoArchivio::PercorsoImpostazioniSospese() const {
    return cartella_ + "impostazioni.sospese";
}

Esito StatoArchivio::ImpostaImpostazioni(std::string_view ora, const Predefiniti& predefiniti) {
    if (!modificheNegate_.empty())
        return Esito::Fallito(modificheNegate_);
    if (!OraValida(ora))
        return Esito::Fallito("L'orario \"" + std::string(ora) + "\" non è un orario valido.");
    if (tempix::LeggiPredefiniti(ScriviPredefiniti(predefiniti)) != predefiniti)
        return Esito::Fallito("Le impostazioni non sono valide: controllare le ore e il giorno del santo patrono.");
    RimuoviTemporaneiRimasti();
    // Both values go first into one file, written atomically; then each into
    // its own file. A program stopped in between finds that file at its next
    // start and writes both again: never one without the other.
    const std::string sospese = "orepre=" + OraPerModulo(ora) + "\r\n" + ScriviPredefiniti(predefiniti);
    if (Esito scritto = ScriviFileAtomico(PercorsoImpostazioniSospese(), sospese, guasto_); !scritto)
        return Esito::Fallito("Impossibile salvare le impostazioni: " + scritto.motivo + ".");
    Esito esito = ImpostaOrePreviste(ora);
    if (esito)
        esito = ImpostaPredefiniti(predefiniti);
    // Applied or refused, they are no longer waiting: a refusal was told.
    unlink(PercorsoImpostazioniSospese().c_str());
    return esito;
}

void StatoArchivio::CompletaImpostazioni() {
    // Without the lock the waiting settings stay for a copy that has it.
    if (!modificheNegate_.empty())
        return;
    std::string testo;
    bool assente = false;
    if (!LeggiFile(PercorsoImpostazioniSospese(), testo, assente) || assente)
        return;
    std::string_view prima = std::string_view(testo).substr(0, testo.find('\n'));
    if (!prima.empty() && prima.back() == '\r')
        prima.remove_suffix(1);
    // A file cut short is never applied: it was written atomically, so
    // anything else is not the program's.
    if (prima.starts_with("orepre=") && OraValida(prima.substr(7))) {
        const Predefiniti predefiniti =
            tempix::LeggiPredefiniti(std::string_view(testo).substr(std::min(testo.size(), prima.size() + 2)));
        if (ImpostaOrePreviste(prima.substr(7)))
            ImpostaPredefiniti(predefiniti);
    }
    unlink(PercorsoImpostazioniSospese().c_str());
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
        ImpostaPatrono(LeggiPredefiniti().patrono);
        return avvio;
    }
    // Settings whose saving a stopped program left half done are completed,
    // and the temporary files of cut-short saves go; not without the lock,
    // since another copy may be saving right now.
    if (modificheNegate_.empty()) {
        CompletaImpostazioni();
        RimuoviTemporaneiRimasti();
    }
    // The patron saint's day counts among the holidays from the first view on.
    ImpostaPatrono(LeggiPredefiniti().patrono);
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
        // Links that lead back to themselves are no missing archive: the first
        // save could not write through them either.
        int codice = 0;
        if (struct stat l{}; lstat(PercorsoArchivio().c_str(), &l) == 0 && S_ISLNK(l.st_mode) &&
                             DestinazioneFinale(PercorsoArchivio(), &codice).empty() && codice == ELOOP) {
            avvio.leggibile = false;
            avvio.motivo = "Impossibile leggere l'archivio " + PercorsoArchivio() +
                           ": è un ciclo di collegamenti simbolici (il collegamento rimanda, direttamente o tramite "
                           "altri collegamenti, a sé stesso).";
            illeggibile_ = true;
            return avvio;
        }
        // Known to be empty: a file another program creates meanwhile is
        // merged by the first save, not overwritten.
        illeggibile_ = false;
        letto_ = true;
        contenutoLetto_.clear();
        impronta_ = {};
        return avvio;
    }
    if (Esito letto = CaricaArchivio(); !letto) {
        avvio.leggibile = false;
        avvio.motivo = letto.motivo;
        return avvio;
    }
    // Each save writes a new file: other hard links to the archive keep
    // showing the old one. Said here once, not at every save.
    if (struct stat a{}; stat(PercorsoArchivio().c_str(), &a) == 0 && a.st_nlink > 1) {
        auto altri = static_cast<std::size_t>(a.st_nlink - 1);
        if (struct stat c{}; stat(PercorsoCopia().c_str(), &c) == 0 && c.st_dev == a.st_dev && c.st_ino == a.st_ino)
            --altri; // the backup of an older program is the same file
        if (altri > 0)
            avvio.avvisoCollegamenti =
                "L'archivio " + DestinazioneFinale(PercorsoArchivio()) + " ha " +
                (altri == 1 ? std::string("un altro nome") : std::to_string(altri) + " altri nomi") +
                " (collegamento fisico, hard link). Ogni salvataggio scrive un file nuovo: gli altri nomi "
                "continueranno a mostrare la versione precedente dell'archivio. Per un secondo nome che segua "
                "sempre l'archivio usa un collegamento simbolico.";
    }
    CaricaAnni();
    avvio.presente = !Archivio.empty();
    for (const auto& danneggiata : RigheDanneggiate)
        avvio.righeDanneggiate.push_back(danneggiata.numero);
    return avvio;
}

void StatoArchivio::ImpostaGuastoScrittura(std::function<bool(FaseScrittura)> guasto) {
    guasto_ = std::move(guasto);
}

StatoArchivio& Stato() {
    static StatoArchivio stato(PercorsoProgramma());
    return stato;
}

} // namespace tempix
