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
#include "core/Contatori.h"
#include "core/Esito.h"
#include "core/FileDisco.h"
#include "core/OrePreviste.h"
#include "core/Predefiniti.h"
#include "core/TabellaRighe.h"

#include <cstddef>
#include <cstdint>
#include <functional>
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
};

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
    // Where each line of the archive starts and what it holds, so a later
    // read need not check every line again: Cartella() + "tempix.idx".
    std::string PercorsoIndice() const;

    // Shared tables, UTF-8 in memory.
    TabellaRighe Archivio;              // the valid lines of the file
    std::vector<std::string> RigheAnno; // lines of one year + ";" + Archivio index
    std::vector<std::string> RigheMese; // RigheAnno lines of one month
    std::vector<int> ElencoAnni;
    std::vector<std::string> ElencoServizi;
    ContatoriGiorni Contatori;
    TurniMese Turni;
    std::vector<RigaDanneggiata> RigheDanneggiate;

    // Reads the file into Archivio and RigheDanneggiate. A missing file gives
    // an empty archive; a file that cannot be read is a failure, the tables
    // are emptied and every later rewrite is refused until a read succeeds.
    Esito CaricaArchivio();
    // Appends one line (refused when not valid). The file is rewritten whole
    // and atomically with the new line last, so a failure leaves it as it was.
    Esito AccodaRiga(std::string_view riga);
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
    Esito Aggiorna();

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

    void CaricaAnno(int anno);
    void CaricaMese(int mese); // from the current RigheAnno
    // CaricaAnno(anno), then the month of its last line; 0 when the year has no lines.
    int UltimoMeseAnno(int anno);
    void CaricaAnni();
    void CaricaServizi();

    // The default expected hours: the first line of "orepre.txt" trimmed, or
    // "07.12.00" when the file is absent, empty or holds no valid time.
    std::string LeggiOrePreviste() const;
    // Stores a new default ("07.12.00" removes the file); refused when not a valid time.
    Esito ImpostaOrePreviste(std::string_view ora);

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

    void CalcolaContatoriMese(); // over RigheMese
    void CalcolaContatoriAnno(); // over RigheAnno
    void ContaTurniMese();       // over RigheMese
    // Sum of DiffGiorno over every Archivio line of that year.
    long long DiffAnno(int anno) const;

    // Tests make a rewrite fail at one step: the function is asked before each
    // step and a true answer makes that step fail (a failed backup or index
    // step only leaves that file as it was). Empty = no failures.
    void ImpostaGuastoScrittura(std::function<bool(FaseScrittura)> guasto);
    // Tests and benchmarks: whether CaricaArchivio may take the index, and
    // whether the last read did.
    void UsaIndice(bool usa) { usaIndice_ = usa; }
    bool LettoDaIndice() const { return lettoDaIndice_; }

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
    // Writes `tabella` (put in date order) as the archive and, when it is
    // written, takes it as Archivio (Archivio itself may be given); on failure
    // both stay as they were.
    Esito Scrivi(TabellaRighe& tabella);
    // Where the line a window showed is now; nothing when it is not there.
    // `cercaTesto`: look for its text anywhere (after another program's change).
    std::optional<std::size_t> Trova(const RigaMostrata& quale, bool cercaTesto) const;
    Esito Cambia(const RigaMostrata& quale, const std::string* nuova);

    Esito RiscriviFile(const std::string& percorso, std::string_view contenuto) const;
    Esito RiscriviArchivio(std::string_view contenuto) const;
    void ConservaCopia() const;
    void RimuoviTemporaneiRimasti() const;

    std::string cartella_;
    bool illeggibile_ = false;
    mutable bool rimastiRimossi_ = false;
    bool usaIndice_ = true;
    bool lettoDaIndice_ = false;
    std::function<bool(FaseScrittura)> guasto_;
    Impronta impronta_;
    std::optional<int> ultimaInserita_; // date key of the day inserted last
    Osservatori osservatori_;
};

// The program's single instance, on PercorsoProgramma().
StatoArchivio& Stato();

} // namespace tempix
