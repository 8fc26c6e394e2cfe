#pragma once
// The archive file "tempix.txt", the in-memory day table and every table
// derived from it, shared by all windows through Stato().
//
// Damaged lines (not six fields, a date or time that does not parse, a flag
// other than 0/1, bytes that are not Windows-1252 text) are kept out of
// Archivio, so no table or counter sees them, and are written back verbatim
// after the valid lines by every rewrite: they are never lost. A blank line
// holds nothing: it is neither reported nor kept.
//
// Every change the user makes goes through Inserisci, Modifica or Elimina:
// each writes the archive once, keeps Archivio in date order and tells the
// observers (the open windows), so no window shows a stale table.
#include "core/Calendario.h"
#include "core/Esito.h"
#include "core/FileDisco.h"
#include "core/OrePreviste.h"
#include "core/Predefiniti.h"
#include "core/TabellaRighe.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tempix {

struct RigaDanneggiata {
    std::size_t numero = 0; // 1-based line number in the file as last read
    std::string byte;       // the raw bytes, without the line end
};

// What the start-up needs to know.
struct EsitoAvvio {
    bool presente = false;                     // at least one valid line: the views may open
    bool leggibile = true;                     // false: the file exists but could not be read
    std::string motivo;                        // why it could not be read (Italian)
    std::vector<std::size_t> righeDanneggiate; // 1-based line numbers
    bool cartellaNonValida = false;            // the data folder's name is taken by a file
    std::string avvisoOrePreviste;             // why "orepre.txt" is not used (Italian); empty when it is fine
    // The archive has other hard links, which a save leaves on the old
    // version (Italian); empty when it has none.
    std::string avvisoCollegamenti;
};

// What the archive file lost of the lines the program had read from it
// (another program emptied, shrank, deleted or replaced it).
struct PerditaArchivio {
    std::size_t giorniNelFile = 0; // valid lines the file holds now
    std::size_t giorniAperti = 0;  // valid lines the program had open
    std::size_t righePerse = 0;    // lines read that the file no longer holds
};
// The window's question: true puts the open days back, false keeps the other
// program's version. Without one the open days are put back.
using DomandaPerdita = std::function<bool(const PerditaArchivio&)>;

// A line as a window shows it: its place in Archivio when it was shown, and
// its text. A change names the line this way, so it never falls on another.
struct RigaMostrata {
    std::size_t indice = 0;
    std::string testo;
};

// The observers of the archive: a copy of the state starts with none, and
// assigning a state keeps the observers of the one assigned to.
class Osservatori {
public:
    Osservatori() = default;
    Osservatori(const Osservatori&) {}
    Osservatori& operator=(const Osservatori&) { return *this; }

    int Aggiungi(std::function<void()> avviso);
    void Togli(int chiave);
    void Avvisa() const;

private:
    std::vector<std::pair<int, std::function<void()>>> avvisi_;
    int prossima_ = 0;
};

// The archive file's bytes as last read or written. Those read are the
// table's own text, shared rather than copied: a read copies nothing more.
class ByteLetti {
public:
    void Condividi(std::shared_ptr<const char[]> byte, std::size_t dimensione) {
        condivisi_ = std::move(byte);
        dimensione_ = condivisi_ ? dimensione : 0;
        propri_.clear();
    }
    ByteLetti& operator=(std::string byte) {
        condivisi_.reset();
        dimensione_ = 0;
        propri_ = std::move(byte);
        return *this;
    }
    void clear() { *this = std::string(); }
    std::string_view Vista() const {
        return condivisi_ ? std::string_view(condivisi_.get(), dimensione_) : std::string_view(propri_);
    }

private:
    std::shared_ptr<const char[]> condivisi_;
    std::size_t dimensione_ = 0;
    std::string propri_;
};

class StatoArchivio {
public:
    // Works on the files in `cartella` ("/" is appended when missing).
    explicit StatoArchivio(std::string cartella);

    const std::string& Cartella() const { return cartella_; }
    std::string PercorsoArchivio() const;    // Cartella() + "tempix.txt"
    std::string PercorsoOrePreviste() const; // Cartella() + "orepre.txt"
    // Before each rewrite the previous archive is kept here, one generation,
    // so a day deleted by mistake can be recovered by hand: the archive's
    // name + ".bak", beside the file a symbolic link archive points to.
    std::string PercorsoCopia() const;

    // UTF-8 in memory.
    TabellaRighe Archivio;   // the valid lines of the file, in date order, each with its typed day
    std::vector<int> ElencoAnni; // the years of Archivio, oldest first
    std::vector<std::string> ElencoServizi;
    std::vector<RigaDanneggiata> RigheDanneggiate;

    // Reads the file into Archivio (put in date order: lines of one date keep
    // the file's order) and RigheDanneggiate. A missing file gives an empty
    // archive; a file that cannot be read is a failure, the tables are
    // emptied and every later rewrite is refused until a read succeeds.
    Esito CaricaArchivio();
    // Puts Archivio in date order (stable: lines of one date keep their
    // order) and rewrites the file from it, damaged lines after them
    // verbatim. A rewrite that would change no byte changes no file.
    Esito SalvaArchivio();

    // The user's changes. Each first reads the file again when another
    // program changed it since it was last read or written (the line to
    // change or delete is then found by its text), applies the change, and
    // rewrites the file once, in date order: the backup then holds the
    // archive as it was before this one action. On failure the file and
    // Archivio stay as they were (or as just read) and the reason is Italian.
    Esito Inserisci(std::string_view riga);
    Esito Modifica(const RigaMostrata& quale, std::string_view nuova);
    Esito Elimina(const RigaMostrata& quale);
    // Several lines replaced at once (the re-computation of expected hours):
    // one write, one backup, all or none. Refused, changing nothing, when any
    // line is no longer as it was shown or a new line is not valid.
    Esito Sostituisci(const std::vector<std::pair<RigaMostrata, std::string>>& cambi);
    // Reads the file again when another program changed it since it was last
    // read or written, and then tells the observers; a failed reading is returned.
    // A file that lost lines read from it is a question first (ImpostaDomandaPerdita):
    // the open days are written back at once, or the other version is kept.
    // Either way the backup keeps the version that held those days.
    Esito Aggiorna();
    // True after a reading failed: no rewrite is made until one succeeds.
    bool Illeggibile() const { return illeggibile_; }
    // Set by the window layer; kept when a state is assigned to this one.
    void ImpostaDomandaPerdita(DomandaPerdita domanda) { domanda_.funzione = std::move(domanda); }

    // Called after every change of the tables; returns the key for Togli.
    int Osserva(std::function<void()> avviso) { return osservatori_.Aggiungi(std::move(avviso)); }
    void NonOsservare(int chiave) { osservatori_.Togli(chiave); }

    // True when some line of Archivio has the date of the text ("dd/mm/yyyy" or "d/m/yyyy").
    bool DataPresente(std::string_view data) const;
    // The date of the day inserted last in this session, or of the latest day
    // of Archivio; nothing when Archivio is empty.
    std::optional<Data> GiornoDiRiferimento() const;
    // The day after GiornoDiRiferimento.
    std::optional<Data> GiornoSuccessivo() const;

    void CaricaAnni();
    void CaricaServizi();

    // The default expected hours: the first line of "orepre.txt" trimmed, or
    // "07.12.00" when the file is absent, empty or holds no valid time.
    std::string LeggiOrePreviste() const;
    // Stores a new default ("07.12.00" removes the file); refused when not a valid time.
    Esito ImpostaOrePreviste(std::string_view ora);
    // Stores the default and the weekday settings together: a program
    // stopped between the two files is completed at the next start-up
    // (CompletaImpostazioni), so they are never left half-applied.
    Esito ImpostaImpostazioni(std::string_view ora, const Predefiniti& predefiniti);
    // Applies settings whose saving was cut short; nothing when there are none.
    void CompletaImpostazioni();
    // The settings waiting to be applied: Cartella() + "impostazioni.sospese".
    std::string PercorsoImpostazioniSospese() const;

    // The weekdays' own expected hours and the patron saint's day, beside
    // "orepre.txt": Cartella() + "predefiniti.txt".
    std::string PercorsoPredefiniti() const;
    Predefiniti LeggiPredefiniti() const;
    // Stores them ("predefiniti.txt" is removed when nothing is set) and puts
    // the patron saint's day in the calendar; the observers are told, since
    // the counts of weekday holidays may change.
    Esito ImpostaPredefiniti(const Predefiniti& predefiniti);
    // The expected hours proposed for a day: its weekday's own value, or the
    // single default (LeggiOrePreviste); 00.00.00 on a weekday holiday unless
    // the settings keep the day's hours there.
    std::string OrePrevistePer(const Data& data) const;
    // Both settings files as the proposals read them.
    RegoleOre Regole() const;

    // The file test on "tempix.txt".
    bool EsisteArchivio() const;
    // The archive is present when the file exists and holds at least one valid line.
    bool ArchivioPresente() const;
    // The start-up decision: tests presence, reads the archive and the years
    // when it can, and reports damaged lines and read failures.
    EsitoAvvio PreparaAvvio();

    // Refuses every change from now on with `motivo` (Italian), as when no
    // lock on the data folder could be had: reading and viewing still work.
    void NegaModifiche(std::string motivo) { modificheNegate_ = std::move(motivo); }
    const std::string& ModificheNegate() const { return modificheNegate_; }

    // Tests make a rewrite fail at one step: the function is asked before each
    // step and a true answer makes that step fail (a failed backup step only
    // leaves that file as it was). Empty = no failures.
    void ImpostaGuastoScrittura(std::function<bool(FaseScrittura)> guasto);

private:
    // What the file was when last read or written, to tell another program's change.
    struct Impronta {
        bool presente = false;
        std::uint64_t dimensione = 0;
        std::int64_t modificato = 0; // nanoseconds
        std::uint64_t digest = 0;
    };
    // True when the file is no longer the one last read or written: its size
    // or time differ or, with `contenuto`, its bytes.
    bool CambiatoSulDisco(bool contenuto) const;
    // Takes the file's size and time now, with the digest of the bytes it holds.
    void PrendiImpronta(std::uint64_t digest);
    // Reads the file again when another program changed it. When it lost
    // lines read from it, asks the question; `ripristina` tells that the open
    // days were kept and must be written. True when the file was read again.
    bool RileggiSeCambiato(bool& ripristina);
    // Puts `contenuto` in the archive's place; `scritto` gets what was written.
    // Lines another program added to the old file meanwhile are appended to
    // the new one (`accodate`), or, where names cannot be exchanged and the
    // old file has no second name, given to `unisci` before the rename, which
    // returns the content holding them too. The old file becomes the backup
    // only on success. Without `unisci` nothing is merged.
    Esito SostituisciArchivio(std::string contenuto,
                              const std::function<std::string(const std::vector<std::string>&)>& unisci,
                              std::string& scritto, bool& accodate);
    // Writes `tabella` (put in date order) as the archive and, when it is
    // written, takes it as Archivio (Archivio itself may be given); on failure
    // both stay as they were.
    Esito Scrivi(TabellaRighe& tabella);
    // Where the line a window showed is now; nothing when it is not there.
    // `cercaTesto`: look for its text anywhere (after another program's change).
    std::optional<std::size_t> Trova(const RigaMostrata& quale, bool cercaTesto) const;
    Esito Cambia(const RigaMostrata& quale, const std::string* nuova);

    Esito RiscriviFile(const std::string& percorso, std::string_view contenuto) const;
    Esito RiscriviArchivio(std::string_view contenuto);
    Esito ScriviFilePredefiniti(const Predefiniti& predefiniti);
    void RimuoviTemporaneiRimasti() const;
    void RimuoviIndiceVecchio();

    // The question's function: a state assigned to this one keeps it, as the observers.
    struct Domanda {
        Domanda() = default;
        Domanda(const Domanda&) {}
        Domanda& operator=(const Domanda&) { return *this; }
        DomandaPerdita funzione;
    };

    std::string cartella_;
    std::string modificheNegate_;
    bool illeggibile_ = false;
    mutable bool rimastiRimossi_ = false;
    bool indiceRimosso_ = false;
    std::function<bool(FaseScrittura)> guasto_;
    Impronta impronta_;
    // The file's bytes as last read or written: what another program added
    // or took away is told against them.
    ByteLetti contenutoLetto_;
    bool letto_ = false;
    // The backup to put in place at the next successful save: the version
    // that held days the file lost, which the user chose to write back.
    std::optional<std::string> copiaDaMemoria_;
    // The user kept a version that lost days: the backup holds them and no
    // later save of this run replaces it.
    bool copiaTrattenuta_ = false;
    bool domandaInCorso_ = false;
    Domanda domanda_;
    std::optional<int> ultimaInserita_; // date key of the day inserted last
    Osservatori osservatori_;
};

// The program's single instance, on PercorsoProgramma().
StatoArchivio& Stato();

} // namespace tempix
