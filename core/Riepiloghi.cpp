#include "core/Riepiloghi.h"

#include "core/Calendario.h"
#include "core/Ore.h"
#include "core/Riga.h"

#include <algorithm>
#include <charconv>

namespace tempix::riepiloghi {
namespace {

std::string Maiuscolo(std::string testo) {
    for (char& c : testo)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return testo;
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

void RigheDellAnno(const TabellaRighe& archivio, int anno, std::vector<std::string>& righe) {
    std::size_t n = 0;
    if (anno >= 1 && anno <= 9999) {
        for (std::size_t i = 0; i < archivio.size(); ++i) {
            if (archivio.Chiave(i) / 10000 != anno)
                continue;
            if (n == righe.size())
                righe.emplace_back();
            std::string& riga = righe[n++];
            riga.assign(archivio[i]);
            riga += ';';
            char indice[24];
            riga.append(indice, std::to_chars(indice, indice + sizeof indice, i).ptr);
        }
    }
    righe.resize(n);
}

void RigheDelMese(const std::vector<std::string>& righeAnno, int mese, std::vector<std::string>& righe) {
    std::size_t n = 0;
    for (const auto& riga : righeAnno) {
        int a, m;
        if (!AnnoMese(riga, a, m) || m != mese)
            continue;
        if (n == righe.size())
            righe.emplace_back();
        righe[n++].assign(riga);
    }
    righe.resize(n);
}

bool MeseConGiorni(const TabellaRighe& archivio, int anno, int mese) {
    const int primo = anno * 10000 + mese * 100;
    for (std::size_t i = 0; i < archivio.size(); ++i)
        if (archivio.Chiave(i) > primo && archivio.Chiave(i) < primo + 100)
            return true;
    return false;
}

int UltimoMese(const std::vector<std::string>& righeAnno) {
    int a = 0, m = 0;
    if (righeAnno.empty() || !AnnoMese(righeAnno.back(), a, m))
        return 0;
    return m;
}

long long DiffAnno(const TabellaRighe& archivio, int anno) {
    long long totale = 0;
    if (anno < 1 || anno > 9999)
        return 0;
    for (std::size_t i = 0; i < archivio.size(); ++i) {
        if (archivio.Chiave(i) / 10000 != anno)
            continue;
        const auto campi = DividiCampi(archivio[i]);
        if (campi.size() < 6)
            continue;
        totale += DiffGiorno(campi[0], campi[1], campi[2], campi[5]);
    }
    return totale;
}

long long SaldoFinoA(const TabellaRighe& archivio, const Data& giorno) {
    const int fino = ChiaveNumerica(giorno);
    long long totale = 0;
    for (std::size_t i = 0; i < archivio.size(); ++i) {
        if (archivio.Chiave(i) < 0 || archivio.Chiave(i) > fino)
            continue;
        const auto campi = DividiCampi(archivio[i]);
        if (campi.size() >= 6)
            totale += DiffGiorno(campi[0], campi[1], campi[2], campi[5]);
    }
    return totale;
}

std::string TestoBancaOre(const TabellaRighe& archivio, const Data& oggi) {
    const long long saldo = SaldoFinoA(archivio, oggi);
    return "Banca ore al " + ScriviData(oggi) + ": " + FormattaMinuti(saldo) + " (" + std::to_string(saldo) +
           " minuti)";
}

VistaMese CalcolaVistaMese(const TabellaRighe& archivio, int anno, int mese) {
    VistaMese vista;
    std::vector<std::string> righeAnno, righeMese;
    RigheDellAnno(archivio, anno, righeAnno);
    RigheDelMese(righeAnno, mese, righeMese);
    // Summed in 64 bits from the rows' differences, so no month can overflow.
    long long minutiMese = 0;
    for (const auto& riga : righeMese)
        if (auto celle = CelleGiorno(riga)) {
            minutiMese += ValoreNumerico((*celle)[8]);
            vista.righe.push_back(std::move(*celle));
            // The table line without its seventh field, the Archivio index.
            vista.linee.push_back(riga.substr(0, riga.rfind(';')));
        }
    const ContatoriGiorni c = ContaGiorni(righeMese);
    const TurniMese t = ContaTurni(righeMese);
    const long long minutiAnno = DiffAnno(archivio, anno);
    // The hour bank at the end of this month: every earlier year too.
    const Data fineMese{std::chrono::year_month_day_last{
        std::chrono::year{anno}, std::chrono::month_day_last{std::chrono::month{static_cast<unsigned>(mese)}}}};
    const long long banca = fineMese.ok() ? SaldoFinoA(archivio, fineMese) : 0;
    vista.etichette = {
        {"lblLav", std::to_string(c.giorniLavorati)}, {"lblRip", std::to_string(c.riposi)},
        {"lblSalti", std::to_string(c.salti)},        {"lblFerie", std::to_string(c.ferie)},
        {"lblMal", std::to_string(c.malattie)},       {"lblRec", std::to_string(c.recuperi)},
        {"lblInfra", std::to_string(c.festivi)},      {"lblVari", std::to_string(c.permessi)},
        {"lblOre", FormattaMinuti(c.minutiLavorati)}, {"lblFisso", FormattaMinuti(c.minutiPrevisti)},
        {"lblDiff", FormattaMinuti(minutiMese)},      {"lblMin", std::to_string(minutiMese)},
        {"lblDiffAnno", FormattaMinuti(minutiAnno)},  {"lblMinAnno", std::to_string(minutiAnno)},
        {"lblDiffTot", FormattaMinuti(banca)},        {"lblMinTot", std::to_string(banca)},
        {"lblMatt", std::to_string(t.mattine)},       {"lblPome", std::to_string(t.pomeriggi)},
        {"lblSera", std::to_string(t.sere)},
    };
    return vista;
}

VistaRiepilogo CalcolaVistaAnno(const TabellaRighe& archivio, int anno) {
    VistaRiepilogo vista;
    std::vector<std::string> righeAnno, righeMese;
    RigheDellAnno(archivio, anno, righeAnno);
    const int ultimo = UltimoMese(righeAnno);
    long long saldo = 0;
    for (int m = 1; m <= ultimo; ++m) {
        RigheDelMese(righeAnno, m, righeMese);
        const ContatoriGiorni c = ContaGiorni(righeMese);
        vista.righe.push_back(CelleContatori(MeseAnno(m, anno), c));
        saldo += c.minutiLavorati - c.minutiPrevisti;
        vista.grafico.push_back({NomeMeseMaiuscolo(m).substr(0, 3), c.minutiLavorati, c.minutiPrevisti, saldo});
    }
    const ContatoriGiorni c = ContaGiorni(righeAnno);
    const auto totali = CelleContatori("Totali anno " + std::to_string(anno) + ":", c);
    for (std::size_t i = 0; i < totali.size(); ++i)
        vista.etichette.emplace(EtichetteTotaliAnno[i], totali[i]);
    // Shown from the 64-bit difference: a long year never wraps around.
    vista.etichette.emplace("lblDiffOre", FormattaMinuti(c.minutiLavorati - c.minutiPrevisti));
    return vista;
}

VistaRiepilogo CalcolaVistaAnni(const TabellaRighe& archivio, const std::vector<int>& elencoAnni) {
    VistaRiepilogo vista;
    vista.righe.reserve(elencoAnni.size());
    std::vector<std::string> righeAnno;
    ContatoriGiorni totale;
    long long saldo = 0;
    // ElencoAnni follows the archive's date order: the chart and the balance
    // go forward through it, the rows backwards (the newest year first).
    for (const int anno : elencoAnni) {
        RigheDellAnno(archivio, anno, righeAnno);
        const ContatoriGiorni c = ContaGiorni(righeAnno);
        vista.righe.push_back(CelleContatori(std::to_string(anno), c));
        saldo += c.minutiLavorati - c.minutiPrevisti;
        vista.grafico.push_back({std::to_string(anno), c.minutiLavorati, c.minutiPrevisti, saldo});
        totale.giorniLavorati += c.giorniLavorati;
        totale.riposi += c.riposi;
        totale.salti += c.salti;
        totale.ferie += c.ferie;
        totale.malattie += c.malattie;
        totale.recuperi += c.recuperi;
        totale.festivi += c.festivi;
        totale.permessi += c.permessi;
        totale.minutiLavorati += c.minutiLavorati;
        totale.minutiPrevisti += c.minutiPrevisti;
    }
    std::reverse(vista.righe.begin(), vista.righe.end());
    const auto totali = CelleContatori("Totali anni:", totale);
    for (std::size_t i = 0; i < totali.size(); ++i)
        vista.etichette.emplace(EtichetteTotaliAnno[i], totali[i]);
    vista.etichette.emplace("lblDiffOre", FormattaMinuti(totale.minutiLavorati - totale.minutiPrevisti));
    return vista;
}

std::optional<std::array<std::string, 10>> CelleGiorno(std::string_view rigaTabella) {
    const auto riga = LeggiRigaTabella(rigaTabella);
    if (!riga)
        return std::nullopt;
    const auto campi = DividiCampi(rigaTabella);
    std::array<std::string, 10> celle;
    celle[0] = NomeGiorno(riga->data);
    for (std::size_t i = 0; i < 5; ++i)
        celle[i + 1] = std::string(campi[i]);
    celle[6] = CalcolaDiffOre(campi[0], campi[1], campi[2]);
    celle[7] = std::string(campi[5]);
    celle[8] = std::to_string(DiffGiorno(campi[0], campi[1], campi[2], campi[5]));
    celle[9] = std::string(campi[6]);
    return celle;
}

std::array<std::string, 11> CelleContatori(std::string primo, const ContatoriGiorni& c) {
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
    if (elencoAnni.empty())
        return titolo;
    return titolo + std::to_string(elencoAnni.front()) + " - " + std::to_string(elencoAnni.back());
}

bool RigaTrovata(std::string_view rigaTabella, ModoRicerca modo, std::string_view servizio) {
    const auto riga = LeggiRigaTabella(rigaTabella);
    if (!riga)
        return false;
    switch (modo) {
    case ModoRicerca::Servizio:
        return Campo(rigaTabella, 4) == servizio;
    case ModoRicerca::Salti:
        return riga->salto;
    case ModoRicerca::Festivi:
        return FestaInfrasettimanale(riga->data);
    }
    return false;
}

std::string TitoloRicerca(int anno, int mese, ModoRicerca modo, std::string_view servizio) {
    std::string titolo = "Ricerca orari di servizio: ";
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

std::vector<int> MesiConGiorni(const TabellaRighe& archivio, int anno) {
    std::array<bool, 13> presenti{};
    for (std::size_t i = 0; i < archivio.size(); ++i)
        if (archivio.Chiave(i) >= 0 && archivio.Chiave(i) / 10000 == anno)
            presenti[static_cast<std::size_t>(archivio.Chiave(i) / 100 % 100)] = true;
    std::vector<int> mesi;
    for (int m = 1; m <= 12; ++m)
        if (presenti[static_cast<std::size_t>(m)])
            mesi.push_back(m);
    return mesi;
}

void TotaliRicerca::Aggiungi(std::string_view entrata, std::string_view uscita, std::string_view previste,
                             std::string_view differenzaMinuti) {
    ++giorni;
    lavorati += MinutiLavorati(entrata, uscita);
    previsti += MinutiOra(previste);
    differenza += ValoreNumerico(differenzaMinuti);
}

VistaMese CalcolaRicerca(const TabellaRighe& archivio, int anno, int mese, ModoRicerca modo,
                         std::string_view servizio) {
    VistaMese vista;
    std::vector<std::string> righeAnno, righeMese;
    RigheDellAnno(archivio, anno, righeAnno);
    if (mese != 0)
        RigheDelMese(righeAnno, mese, righeMese);
    TotaliRicerca t;
    for (const auto& riga : mese == 0 ? righeAnno : righeMese)
        if (RigaTrovata(riga, modo, servizio))
            if (auto celle = CelleGiorno(riga)) {
                t.Aggiungi((*celle)[2], (*celle)[3], (*celle)[7], (*celle)[8]);
                vista.righe.push_back(std::move(*celle));
            }
    vista.etichette = {
        {"lblLav", std::to_string(t.giorni)},     {"lblOre", FormattaMinuti(t.lavorati)},
        {"lblFisso", FormattaMinuti(t.previsti)}, {"lblDiff", FormattaMinuti(t.differenza)},
        {"lblMin", std::to_string(t.differenza)},
    };
    return vista;
}

} // namespace tempix::riepiloghi
