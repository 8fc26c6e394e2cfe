/*
 * Provides the text helpers behind the views. They turn archive table lines and day counters into
 * grid cells, read numbers back out of cell text, build window titles and decide which lines a
 * search finds. No widget is touched here; dates, hours and fields all go through the core
 * calendar, hour and line-reading functions.
 */
#include "views/Riepiloghi.h"

#include "core/Calendario.h"
#include "core/Ore.h"
#include "core/Riga.h"

#include <set>

namespace tempix::riepiloghi {
namespace {

std::string Maiuscolo(std::string testo) {
    // Only ASCII letters change, so bytes outside a-z, including those of accented letters, pass
    // through untouched.
    for (char& c : testo)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return testo;
}

} // namespace

std::optional<std::array<std::string, 10>> CelleGiorno(std::string_view rigaTabella) {
    const auto riga = LeggiRigaTabella(rigaTabella);
    // LeggiRigaTabella acts as the gate: a line it rejects gives no cells, and only accepted lines
    // are split into fields.
    if (!riga)
        return std::nullopt;
    const auto campi = DividiCampi(rigaTabella);
    std::array<std::string, 10> celle;
    celle[0] = NomeGiorno(riga->data);
    // Fields 0-4 are copied to cells 1-5. Cells 6 and 8 are computed from fields 0-2, with field 5
    // also used for cell 8. Field 5 itself goes to cell 7 and field 6 to cell 9.
    for (std::size_t i = 0; i < 5; ++i)
        celle[i + 1] = std::string(campi[i]);
    celle[6] = CalcolaDiffOre(campi[0], campi[1], campi[2]);
    celle[7] = std::string(campi[5]);
    celle[8] = std::to_string(DiffGiorno(campi[0], campi[1], campi[2], campi[5]));
    celle[9] = std::string(campi[6]);
    return celle;
}

std::array<std::string, 11> CelleContatori(std::string primo, const ContatoriGiorni& c) {
    // Recovery and leave days share one cell as their sum. The last cell is worked minus expected
    // minutes; for example, 480 and 450 give "30".
    return {std::move(primo),
            std::to_string(c.giorniLavorati),
            std::to_string(c.salti),
            std::to_string(c.riposi),
            std::to_string(c.festivi),
            std::to_string(c.ferie),
            std::to_string(c.malattie),
            std::to_string(c.recuperi + c.permessi),
            FormattaMinuti(c.minutiLavorati),
            FormattaMinuti(c.minutiPrevisti),
            std::to_string(c.minutiLavorati - c.minutiPrevisti)};
}

long long ValoreNumerico(std::string_view testo) {
    std::size_t i = 0;
    // Leading blanks and one sign are skipped, then digits are read up to the first non-digit. For
    // example, "12:30" gives 12, "+7" gives 7 and "abc" gives 0.
    while (i < testo.size() && (testo[i] == ' ' || testo[i] == '\t'))
        ++i;
    bool negativo = false;
    if (i < testo.size() && (testo[i] == '-' || testo[i] == '+')) {
        negativo = testo[i] == '-';
        ++i;
    }
    long long valore = 0;
    // Cells hold at most a few million minutes; the cap only keeps a junk text from overflowing.
    for (; i < testo.size() && testo[i] >= '0' && testo[i] <= '9' && valore < 1'000'000'000'000LL; ++i)
        valore = valore * 10 + (testo[i] - '0');
    return negativo ? -valore : valore;
}

std::string MeseAnno(int mese, int anno) {
    return NomeMeseMaiuscolo(mese) + " " + std::to_string(anno);
}

int MeseDaRiga(std::string_view testo) {
    // With no space, find returns npos and substr takes the whole text as the month name.
    const auto spazio = testo.find(' ');
    return MeseDaNome(testo.substr(0, spazio));
}

std::string TitoloMese(int mese, int anno) {
    return "Orari di servizio del mese di " + Maiuscolo(NomeMese(mese)) + " " + std::to_string(anno);
}

std::string TitoloAnno(int anno) {
    return "Riepilogo orari di servizio ANNO " + std::to_string(anno);
}

std::string TitoloAnni(const std::vector<int>& elencoAnni) {
    std::string titolo = "Riepilogo orari di servizio ANNI ";
    // An empty list gives the prefix alone, with no years after it.
    if (elencoAnni.empty())
        return titolo;
    // Only the first and last elements are used, in the given order. For example, {2006, 2007,
    // 2008} gives "ANNI 2006 - 2008", and a single year gives "2008 - 2008".
    return titolo + std::to_string(elencoAnni.front()) + " - " + std::to_string(elencoAnni.back());
}

bool RigaTrovata(std::string_view rigaTabella, ModoRicerca modo, std::string_view servizio) {
    const auto riga = LeggiRigaTabella(rigaTabella);
    if (!riga)
        return false;
    switch (modo) {
    case ModoRicerca::Servizio:
        // This is an exact comparison of field 4, so letter case and spaces must match the stored
        // service.
        return Campo(rigaTabella, 4) == servizio;
    case ModoRicerca::Salti:
        return riga->salto;
    case ModoRicerca::Festivi:
        return FestaInfrasettimanale(riga->data);
    }
    // This is reached only by a value outside the three enumerators.
    return false;
}

std::string TitoloRicerca(int anno, int mese, ModoRicerca modo, std::string_view servizio) {
    std::string titolo = "Ricerca orari di servizio: ";
    // Any month outside 1-12, including 0, adds no month name. For example, (2008, 0, Salti) gives
    // "Ricerca orari di servizio: 2008 - Salti di riposo".
    if (mese >= 1 && mese <= 12)
        titolo += Maiuscolo(NomeMese(mese)) + " ";
    titolo += std::to_string(anno);
    switch (modo) {
    case ModoRicerca::Servizio:
        titolo += " - Servizio: ";
        titolo += servizio;
        break;
    case ModoRicerca::Salti:
        titolo += " - Salti di riposo";
        break;
    case ModoRicerca::Festivi:
        titolo += " - Festività infrasettimanali";
        break;
    }
    return titolo;
}

int MesiDistinti(const TabellaRighe& archivio, int anno) {
    std::set<int> mesi;
    for (std::size_t i = 0; i < archivio.size(); ++i)
        if (archivio.Chiave(i) >= 0 && archivio.Chiave(i) / 10000 == anno)
            mesi.insert(archivio.Chiave(i) / 100 % 100);
    return static_cast<int>(mesi.size());
}

std::vector<std::string> ElencoMesiRicerca(int n) {
    std::vector<std::string> elenco{"Tutti"};
    // The list stops at 12 whatever n is; n of 0 or less leaves only "Tutti".
    for (int k = 1; k <= n && k <= 12; ++k)
        elenco.push_back(NomeMeseMaiuscolo(k));
    return elenco;
}

void TotaliRicerca::Aggiungi(std::string_view entrata, std::string_view uscita, std::string_view previste,
                             std::string_view differenzaMinuti) {
    // Each call counts one day. Worked minutes come from entry and exit, expected minutes from the
    // hours text, and the difference cell is read as a signed number, so "-30" subtracts 30.
    ++giorni;
    lavorati += MinutiLavorati(entrata, uscita);
    previsti += MinutiOra(previste);
    differenza += ValoreNumerico(differenzaMinuti);
}

} // namespace tempix::riepiloghi
