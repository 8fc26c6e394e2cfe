/*
 * Reads the arguments into a Richiesta and, without opening any window, writes a PDF report or a
 * CSV of a month, a year or all years from the archive. ComandoRichiesto decides whether this path
 * is taken at all. EseguiComando then calls Leggi, which uses LeggiPeriodo for the period value,
 * answers help and version at once, and only then checks the data folder, loads the archive
 * through StatoArchivio and writes the output. Parse errors return 2 before the disk is touched;
 * every later failure returns 1 through a single helper.
 */
#include "app/RigaDiComando.h"

#include "core/Calendario.h"
#include "core/FileDisco.h"
#include "core/FileUscita.h"
#include "core/Percorsi.h"
#include "core/Riepiloghi.h"
#include "core/StatoArchivio.h"
#include "reports/ContenutoReport.h"
#include "reports/Csv.h"
#include "reports/Impaginazione.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <optional>
#include <ostream>
#include <sys/stat.h>

#ifndef TEMPIX_VERSIONE
// Must stay a string literal: the version line pastes it between two literals.
#define TEMPIX_VERSIONE "0"
#endif

namespace tempix {
namespace {

// Nessuna survives only when no action, help or version was given, and Leggi turns that into an
// error.
enum class Cosa { Nessuna, Aiuto, Versione, Report, Csv };
enum class Periodo { Mese, Anno, Tutti };

// Filled by Leggi; anno is set only for Mese and Anno, and mese only for Mese, so both stay 0 for
// --report-all and --csv-all.
struct Richiesta {
    Cosa cosa = Cosa::Nessuna;
    Periodo periodo = Periodo::Tutti;
    int anno = 0;
    int mese = 0;
    // Absent means the report's usual file name, or standard output for a CSV; "-" also means
    // standard output for a CSV.
    std::optional<std::string> uscita;
    std::optional<std::string> cartella;
};

// A command line that cannot be understood: what is wrong, then exit status 2.
struct Errore {
    std::string motivo;
};

// Leggi derives Cosa from the "--report"/"--csv" prefix and Periodo from the "-month"/"-year"
// suffix, so a new name must follow that pattern; ComandoRichiesto reads this list too.
constexpr std::string_view Azioni[] = {"--report-month", "--report-year", "--report-all",
                                       "--csv-month",    "--csv-year",    "--csv-all"};

// True only if the whole text is a number that fits in an int: "12a" fails because parsing stops
// before 'a'.
bool Intero(std::string_view testo, int& valore) {
    const auto [fine, errore] = std::from_chars(testo.data(), testo.data() + testo.size(), valore);
    return errore == std::errc{} && fine == testo.data() + testo.size();
}

// Empty text is refused, so a sign or a blank never reaches from_chars.
bool Cifre(std::string_view testo) {
    for (const char c : testo)
        if (c < '0' || c > '9')
            return false;
    return !testo.empty();
}

// "YYYY" and "YYYY-MM", four digits for the year and two for the month.
std::optional<Errore> LeggiPeriodo(std::string_view testo, Richiesta& r) {
    // Leggi must set r.periodo before calling, because the expected shape depends on it.
    const bool conMese = r.periodo == Periodo::Mese;
    const std::string atteso = conMese ? "AAAA-MM, per esempio 2026-12" : "AAAA, per esempio 2026";
    const std::string_view anno = testo.substr(0, 4);
    // The length is tested first, so testo[4] and substr(5) are in range. For example, "2026-12"
    // has 7 characters, "2026" as digits, '-' at index 4 and "12" as digits; "2026-1" fails on its
    // length.
    if (testo.size() != (conMese ? 7u : 4u) || !Cifre(anno) ||
        (conMese && (testo[4] != '-' || !Cifre(testo.substr(5)))))
        return Errore{"periodo non valido \"" + std::string(testo) + "\": si attende " + atteso + "."};
    // The result can be ignored: at most four checked digits always fit in an int.
    Intero(anno, r.anno);
    if (conMese)
        Intero(testo.substr(5), r.mese);
    // Catches what the digits alone allow, such as "0000", "2026-00" and "2026-13".
    if (r.anno < 1 || (conMese && (r.mese < 1 || r.mese > 12)))
        return Errore{"periodo non valido \"" + std::string(testo) + "\": si attende " + atteso + "."};
    return std::nullopt;
}

// Arguments are read left to right, so a later -o replaces an earlier one. Between --version and
// an action, the last one seen sets cosa. -h stops at once and leaves the rest unchecked.
std::optional<Errore> Leggi(const std::vector<std::string>& argomenti, Richiesta& r) {
    // Takes the next argument as the value and advances i past it, so "-o --csv-all" uses
    // "--csv-all" as the file name.
    auto valore = [&](std::size_t& i) -> std::optional<std::string> {
        if (i + 1 >= argomenti.size())
            return std::nullopt;
        return argomenti[++i];
    };
    for (std::size_t i = 0; i < argomenti.size(); ++i) {
        std::string a = argomenti[i];
        std::optional<std::string> uguale;
        // "--output=FILE" is the same as "--output FILE".
        if (a.starts_with("--") && a.find('=') != std::string::npos) {
            uguale = a.substr(a.find('=') + 1);
            a = a.substr(0, a.find('='));
        }
        // An inline "=value" wins; otherwise the next argument is taken.
        auto argomento = [&]() -> std::optional<std::string> { return uguale ? uguale : valore(i); };
        if (a == "-h" || a == "--help") {
            r.cosa = Cosa::Aiuto;
            return std::nullopt;
        }
        if (a == "--version") {
            r.cosa = Cosa::Versione;
            continue;
        }
        if (a == "-o" || a == "--output" || a == "--data-dir") {
            const auto v = argomento();
            if (!v || v->empty())
                return Errore{"l'opzione " + a + " richiede un valore."};
            (a == "--data-dir" ? r.cartella : r.uscita) = *v;
            continue;
        }
        bool azione = false;
        for (const std::string_view nome : Azioni)
            azione = azione || a == nome;
        if (!azione)
            return Errore{"opzione non riconosciuta \"" + argomenti[i] + "\"."};
        // A second report or CSV is refused rather than replacing the first.
        if (r.cosa == Cosa::Report || r.cosa == Cosa::Csv)
            return Errore{"indicare un solo report o un solo CSV per volta."};
        r.cosa = a.starts_with("--report") ? Cosa::Report : Cosa::Csv;
        // For example, "--csv-year" gives Csv with Anno, and "--report-all" gives Report with
        // Tutti.
        r.periodo = a.ends_with("-month") ? Periodo::Mese : a.ends_with("-year") ? Periodo::Anno : Periodo::Tutti;
        if (r.periodo != Periodo::Tutti) {
            const auto v = argomento();
            if (!v)
                return Errore{"l'opzione " + a + " richiede un periodo."};
            if (auto e = LeggiPeriodo(*v, r))
                return e;
        } else if (uguale) {
            return Errore{"l'opzione " + a + " non vuole un valore."};
        }
    }
    if (r.cosa == Cosa::Nessuna)
        return Errore{"nessun comando: indicare un report o un CSV (vedi --help)."};
    return std::nullopt;
}

std::string NomePeriodo(const Richiesta& r) {
    if (r.periodo == Periodo::Mese)
        return NomeMeseMaiuscolo(r.mese) + " " + std::to_string(r.anno);
    return std::to_string(r.anno);
}

} // namespace

// Compares each argument up to its first '=' against the known names. One recognised option, even
// a lone -o, is enough to choose the command line; Leggi then rejects the missing action with
// status 2. Unknown options alone leave the windows in charge.
bool ComandoRichiesto(const std::vector<std::string>& argomenti) {
    for (const std::string& a : argomenti) {
        const std::string nome = a.substr(0, a.find('='));
        if (nome == "-h" || nome == "--help" || nome == "--version" || nome == "-o" || nome == "--output" ||
            nome == "--data-dir")
            return true;
        for (const std::string_view azione : Azioni)
            if (nome == azione)
                return true;
    }
    return false;
}

std::string TestoAiuto() {
    return "Uso: tempix [OPZIONE...]\n"
           "Senza opzioni apre le finestre di Tempix timbratura.\n"
           "\n"
           "Report e CSV dall'archivio, senza finestre (l'archivio non viene mai modificato):\n"
           "  --report-month AAAA-MM   scrive il report PDF del mese (es. 2026-12)\n"
           "  --report-year AAAA       scrive il report PDF dell'anno\n"
           "  --report-all             scrive il report PDF di tutti gli anni\n"
           "  --csv-month AAAA-MM      scrive in CSV le righe della vista del mese\n"
           "  --csv-year AAAA          scrive in CSV le righe della vista dell'anno\n"
           "  --csv-all                scrive in CSV le righe del riepilogo degli anni\n"
           "\n"
           "  -o, --output FILE        il file da scrivere; senza, il report prende il suo nome\n"
           "                           solito (\"Dicembre 2026.pdf\", \"Tempix 2026.pdf\",\n"
           "                           \"Tempix 2005 - 2026.pdf\") nella cartella corrente e il CSV\n"
           "                           va sullo standard output (come con \"-o -\"); i file della\n"
           "                           cartella dei dati non vengono mai sovrascritti\n"
           "  --data-dir CARTELLA      la cartella dei dati (predefinita: $TEMPIX_DIR, oppure\n"
           "                           ~/.local/share/tempix/)\n"
           "  -h, --help               mostra questo aiuto\n"
           "      --version            mostra la versione\n"
           "\n"
           "Il CSV è in UTF-8 (RFC 4180): una riga di intestazione con i titoli delle colonne della\n"
           "vista, poi le righe come la vista le mostra.\n"
           "Stato di uscita: 0 se riuscito, 1 se il comando non riesce (archivio mancante, periodo\n"
           "senza orari, file non scrivibile), 2 se la riga di comando non è valida.\n";
}

int EseguiComando(const std::vector<std::string>& argomenti, std::ostream& uscita, std::ostream& errori) {
    Richiesta r;
    // Status 2 is returned before any file is looked at.
    if (const auto e = Leggi(argomenti, r)) {
        errori << "tempix: " << e->motivo << "\nPer l'elenco delle opzioni: tempix --help\n";
        return 2;
    }
    if (r.cosa == Cosa::Aiuto) {
        uscita << TestoAiuto();
        return 0;
    }
    if (r.cosa == Cosa::Versione) {
        uscita << "Tempix timbratura " TEMPIX_VERSIONE "\n";
        return 0;
    }
    auto fallisce = [&errori](const std::string& motivo) {
        errori << "tempix: " << motivo << "\n";
        return 1;
    };

    const std::string cartella = ConBarraFinale(r.cartella ? *r.cartella : PercorsoProgramma());
    // Looked at without the final "/", which would make a file look missing.
    const std::string nome = cartella.size() > 1 ? cartella.substr(0, cartella.size() - 1) : cartella;
    struct stat st {};
    // ENOTDIR means a part of the path is a file, not a folder; every other stat failure is
    // reported as a missing folder.
    if (stat(nome.c_str(), &st) != 0)
        return errno == ENOTDIR ? fallisce("La cartella dei dati " + nome + " non è una cartella: " +
                                           DescriviErrore(ENOTDIR) + ".")
                                : fallisce("la cartella dei dati " + cartella + " non esiste.");
    if (!S_ISDIR(st.st_mode))
        return fallisce("La cartella dei dati " + nome + " non è una cartella: è " + DescriviTipoFile(st.st_mode) + ".");
    // A report or a CSV never lands on a file of a data folder.
    const std::vector<std::string> cartelleDati = CartelleDatiNote(cartella);
    StatoArchivio stato(cartella);
    if (!stato.EsisteArchivio())
        return fallisce("l'archivio " + stato.PercorsoArchivio() + " non esiste.");
    if (const Esito letto = stato.CaricaArchivio(); !letto)
        return fallisce(letto.motivo);
    // Damaged lines only produce a warning; the output is built from the rest.
    if (!stato.RigheDanneggiate.empty())
        errori << "tempix: attenzione, " << stato.RigheDanneggiate.size()
               << (stato.RigheDanneggiate.size() == 1 ? " riga danneggiata dell'archivio non è considerata.\n"
                                                      : " righe danneggiate dell'archivio non sono considerate.\n");
    // Fills ElencoAnni, which the year check and the all-years outputs depend on.
    stato.CaricaAnni();
    // The patron saint's day set in that folder counts, as in the windows.
    ImpostaPatrono(stato.LeggiPredefiniti().patrono);
    if (stato.Archivio.empty())
        return fallisce("l'archivio " + stato.PercorsoArchivio() + " non contiene orari.");
    // A month must have days in the archive and a year must be in ElencoAnni; all years needs no
    // check, because the archive is known not to be empty.
    const bool senzaGiorni =
        (r.periodo == Periodo::Mese && !riepiloghi::MeseConGiorni(stato.Archivio, r.anno, r.mese)) ||
        (r.periodo == Periodo::Anno &&
         std::find(stato.ElencoAnni.begin(), stato.ElencoAnni.end(), r.anno) == stato.ElencoAnni.end());
    if (senzaGiorni)
        return fallisce("nessun orario registrato in " + NomePeriodo(r) + ".");

    if (r.cosa == Cosa::Csv) {
        const std::string csv = r.periodo == Periodo::Mese   ? CsvMese(stato.Archivio, r.anno, r.mese)
                                : r.periodo == Periodo::Anno ? CsvAnno(stato.Archivio, r.anno)
                                                             : CsvAnni(stato.Archivio, stato.ElencoAnni);
        // The flush comes before the stream test, so a failing standard output yields 1 instead of
        // a silent 0.
        if (!r.uscita || *r.uscita == "-") {
            uscita << csv;
            uscita.flush();
            return uscita ? 0 : fallisce("impossibile scrivere sullo standard output.");
        }
        if (const Esito scritto = ScriviFileUscita(*r.uscita, csv, cartelleDati); !scritto)
            return fallisce("impossibile scrivere " + *r.uscita + ": " + scritto.motivo + ".");
        return 0;
    }

    std::string file;
    // Built only for all years and used twice: its first and last year name the file, and the
    // report is drawn from it.
    std::optional<DatiAnni> anni;
    if (r.periodo == Periodo::Mese) {
        file = r.uscita.value_or(NomeFileMese(r.mese, r.anno));
    } else if (r.periodo == Periodo::Anno) {
        file = r.uscita.value_or(NomeFileAnno(r.anno));
    } else {
        anni = ContenutoAnni(stato.Archivio, stato.ElencoAnni);
        file = r.uscita.value_or(NomeFileAnni(anni->primoAnno, anni->ultimoAnno));
    }
    std::string destinazione;
    // Fills destinazione, the path the report is actually written to, and refuses paths among
    // cartelleDati.
    if (const Esito pronto = PreparaFileUscita(file, cartelleDati, destinazione); !pronto)
        return fallisce("impossibile scrivere il report " + file + ": " + pronto.motivo + ".");
    const Esito scritto = r.periodo == Periodo::Mese
                              ? ScriviReportMese(ContenutoMese(stato.Archivio, r.anno, r.mese), destinazione)
                          : r.periodo == Periodo::Anno ? ScriviReportAnno(ContenutoAnno(stato.Archivio, r.anno), destinazione)
                                                       : ScriviReportAnni(*anni, destinazione);
    if (!scritto)
        return fallisce("impossibile scrivere il report " + file + ": " + scritto.motivo);
    return 0;
}

} // namespace tempix
