#include "core/Riga.h"

#include "core/Cp1252.h"

#include <charconv>
#include <cstring>

namespace tempix {
namespace {

enum class Difetto { Nessuno, SenzaIndice, TroppiCampi, PochiCampi, Data, Ora, Salto, Servizio };

struct Analisi {
    Difetto difetto = Difetto::Nessuno;
    std::string_view campo; // the field at fault
};

// The common case, plain ASCII text, decided without building any text.
bool ServizioAccettabile(std::string_view servizio) {
    for (const char c : servizio) {
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x80)
            return ValidaServizio(servizio).ok;
        if (u < 0x20 || u == 0x7F || u == ';')
            return false;
    }
    return true;
}

// Checks the line and fills `riga` when given. Allocates nothing unless
// `riga` is filled: every line of the archive passes through here when read.
enum class Indice { Assente, Presente, Facoltativo };

Analisi Esamina(std::string_view testo, RigaArchivio* riga, Indice indice) {
    // Year and month tables carry the Archivio index as a seventh field.
    const std::size_t massimo = indice == Indice::Assente ? 6 : 7;
    std::string_view campi[7];
    std::size_t n = 0;
    const char* inizio = testo.data();
    const char* const fine = inizio + testo.size();
    for (;;) {
        const auto* separatore =
            static_cast<const char*>(std::memchr(inizio, ';', static_cast<std::size_t>(fine - inizio)));
        const char* termine = separatore ? separatore : fine;
        campi[n++] = std::string_view(inizio, static_cast<std::size_t>(termine - inizio));
        if (!separatore)
            break;
        if (n == massimo)
            return {Difetto::TroppiCampi, testo};
        inizio = separatore + 1;
    }
    if (n == 7) {
        bool numero = !campi[6].empty();
        for (const char c : campi[6])
            numero = numero && c >= '0' && c <= '9';
        if (!numero)
            return {Difetto::SenzaIndice, testo};
    } else if (indice == Indice::Presente) {
        return {Difetto::SenzaIndice, testo};
    }
    if (n < 6)
        return {Difetto::PochiCampi, testo};
    const auto data = LeggiData(campi[0]);
    if (!data)
        return {Difetto::Data, campi[0]};
    std::optional<Ora> ore[3];
    const std::size_t posizioni[3] = {1, 2, 5};
    for (int i = 0; i < 3; ++i) {
        ore[i] = LeggiOra(campi[posizioni[i]]);
        if (!ore[i])
            return {Difetto::Ora, campi[posizioni[i]]};
    }
    if (campi[3] != "0" && campi[3] != "1")
        return {Difetto::Salto, campi[3]};
    if (!ServizioAccettabile(campi[4]))
        return {Difetto::Servizio, campi[4]};
    if (riga) {
        riga->data = *data;
        riga->entrata = *ore[0];
        riga->uscita = *ore[1];
        riga->salto = campi[3] == "1";
        riga->servizio = std::string(campi[4]);
        riga->fisso = *ore[2];
    }
    return {};
}

Esito Motivo(const Analisi& analisi) {
    const std::string campo(analisi.campo);
    switch (analisi.difetto) {
    case Difetto::Nessuno:
        return Esito::Riuscito();
    case Difetto::SenzaIndice:
        return Esito::Fallito("La riga non ha l'indice dell'archivio.");
    case Difetto::TroppiCampi:
        return Esito::Fallito("La riga ha più di sei campi separati da \";\".");
    case Difetto::PochiCampi:
        return Esito::Fallito("La riga ha meno di sei campi separati da \";\".");
    case Difetto::Data:
        return Esito::Fallito("La data \"" + campo + "\" non è valida.");
    case Difetto::Ora:
        return Esito::Fallito("L'orario \"" + campo + "\" non è valido.");
    case Difetto::Salto:
        return Esito::Fallito("Il salto di riposo deve valere 0 oppure 1.");
    case Difetto::Servizio:
        return ValidaServizio(analisi.campo);
    }
    return Esito::Riuscito();
}

} // namespace

std::vector<std::string_view> DividiCampi(std::string_view riga) {
    std::vector<std::string_view> campi;
    std::size_t inizio = 0;
    for (;;) {
        const auto fine = riga.find(';', inizio);
        if (fine == std::string_view::npos) {
            campi.push_back(riga.substr(inizio));
            return campi;
        }
        campi.push_back(riga.substr(inizio, fine - inizio));
        inizio = fine + 1;
    }
}

std::string_view Campo(std::string_view riga, std::size_t n) {
    std::size_t inizio = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const auto fine = riga.find(';', inizio);
        if (fine == std::string_view::npos)
            return {};
        inizio = fine + 1;
    }
    const auto fine = riga.find(';', inizio);
    return riga.substr(inizio, fine == std::string_view::npos ? std::string_view::npos : fine - inizio);
}

int IndiceRiga(std::string_view rigaTabella) {
    const auto campo = Campo(rigaTabella, 6);
    int indice = -1;
    const auto [fine, errore] = std::from_chars(campo.data(), campo.data() + campo.size(), indice);
    if (campo.empty() || errore != std::errc{} || fine != campo.data() + campo.size() || indice < 0)
        return -1;
    return indice;
}

std::optional<RigaArchivio> LeggiRiga(std::string_view riga) {
    RigaArchivio risultato;
    if (Esamina(riga, &risultato, Indice::Assente).difetto != Difetto::Nessuno)
        return std::nullopt;
    return risultato;
}

std::optional<RigaArchivio> LeggiRigaTabella(std::string_view riga) {
    RigaArchivio risultato;
    if (Esamina(riga, &risultato, Indice::Presente).difetto != Difetto::Nessuno)
        return std::nullopt;
    return risultato;
}

std::optional<RigaArchivio> LeggiRigaQualsiasi(std::string_view riga) {
    RigaArchivio risultato;
    if (Esamina(riga, &risultato, Indice::Facoltativo).difetto != Difetto::Nessuno)
        return std::nullopt;
    return risultato;
}

Esito ValidaServizio(std::string_view servizio) {
    std::size_t pos = 0;
    while (pos < servizio.size()) {
        const auto c = static_cast<unsigned char>(servizio[pos]);
        if (c < 0x80) {
            ++pos;
            if (c == ';')
                return Esito::Fallito("Il servizio non può contenere il carattere \";\".");
            if (c == '\r' || c == '\n')
                return Esito::Fallito("Il servizio non può contenere un ritorno a capo.");
            if (c < 0x20 || c == 0x7F)
                return Esito::Fallito("Il servizio contiene caratteri di controllo non ammessi.");
            continue;
        }
        const std::size_t inizio = pos;
        const auto cp = NextUtf8(servizio, pos);
        if (!cp)
            return Esito::Fallito("Il servizio contiene caratteri non validi.");
        if (*cp == 0x2028 || *cp == 0x2029 || *cp == 0x85)
            return Esito::Fallito("Il servizio non può contenere un ritorno a capo.");
        if (!UnicodeToCp1252(*cp))
            return Esito::Fallito("Il servizio contiene il carattere \"" +
                                  std::string(servizio.substr(inizio, pos - inizio)) +
                                  "\", che l'archivio non può registrare.");
    }
    return Esito::Riuscito();
}

Esito ValidaRiga(std::string_view riga) {
    return Motivo(Esamina(riga, nullptr, Indice::Assente));
}

bool RigaValida(std::string_view riga) {
    return Esamina(riga, nullptr, Indice::Assente).difetto == Difetto::Nessuno;
}

std::optional<Data> DataRigaValida(std::string_view riga) {
    if (!RigaValida(riga))
        return std::nullopt;
    return LeggiData(riga.substr(0, riga.find(';')));
}

std::string ComponiRiga(std::string_view data, std::string_view entrata, std::string_view uscita, bool salto,
                        std::string_view servizio, std::string_view fisso) {
    std::string riga = DataPerArchivio(data);
    riga += ';';
    riga += NormalizzaOra(entrata);
    riga += ';';
    riga += NormalizzaOra(uscita);
    riga += salto ? ";1;" : ";0;";
    riga += servizio;
    riga += ';';
    riga += NormalizzaOra(fisso);
    return riga;
}

} // namespace tempix
