#include "core/Riga.h"

#include "core/Cp1252.h"

#include <charconv>

namespace tempix {
namespace {

// Checks the line and fills `riga` when given; the reason only on failure.
Esito Analizza(std::string_view testo, RigaArchivio* riga, bool conIndice) {
    if (conIndice) {
        // Year and month tables carry the Archivio index as a seventh field.
        const auto ultimo = testo.rfind(';');
        if (ultimo == std::string_view::npos)
            return Esito::Fallito("La riga non ha l'indice dell'archivio.");
        testo = testo.substr(0, ultimo);
    }
    std::string_view campi[6];
    std::size_t n = 0;
    std::size_t inizio = 0;
    for (;;) {
        const auto fine = testo.find(';', inizio);
        if (n == 6)
            return Esito::Fallito("La riga ha più di sei campi separati da \";\".");
        campi[n++] = testo.substr(inizio, fine == std::string_view::npos ? std::string_view::npos : fine - inizio);
        if (fine == std::string_view::npos)
            break;
        inizio = fine + 1;
    }
    if (n < 6)
        return Esito::Fallito("La riga ha meno di sei campi separati da \";\".");
    const auto data = LeggiData(campi[0]);
    if (!data)
        return Esito::Fallito("La data \"" + std::string(campi[0]) + "\" non è valida.");
    std::optional<Ora> ore[3];
    const std::size_t posizioni[3] = {1, 2, 5};
    for (int i = 0; i < 3; ++i) {
        ore[i] = LeggiOra(campi[posizioni[i]]);
        if (!ore[i])
            return Esito::Fallito("L'orario \"" + std::string(campi[posizioni[i]]) + "\" non è valido.");
    }
    if (campi[3] != "0" && campi[3] != "1")
        return Esito::Fallito("Il salto di riposo deve valere 0 oppure 1.");
    if (auto esito = ValidaServizio(campi[4]); !esito)
        return esito;
    if (riga) {
        riga->data = *data;
        riga->entrata = *ore[0];
        riga->uscita = *ore[1];
        riga->salto = campi[3] == "1";
        riga->servizio = std::string(campi[4]);
        riga->fisso = *ore[2];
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
    if (!Analizza(riga, &risultato, false))
        return std::nullopt;
    return risultato;
}

std::optional<RigaArchivio> LeggiRigaTabella(std::string_view riga) {
    RigaArchivio risultato;
    if (!Analizza(riga, &risultato, true))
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

Esito ValidaRiga(std::string_view riga) { return Analizza(riga, nullptr, false); }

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
