#include "core/Riga.h"

#include "core/Cp1252.h"
#include "core/MemoriaRighe.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <type_traits>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <cstdint>
#include <cstring>

namespace tempix {
namespace {

enum class Difetto { Nessuno, TroppiCampi, PochiCampi, Data, Ora, Salto, Servizio };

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

// Checks the line and fills `riga` when given. Allocates nothing: every line
// of the archive that is not in the program's own forms passes through here.
Analisi Esamina(std::string_view testo, Giorno* riga) {
    std::string_view campi[6];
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
        if (n == 6)
            return {Difetto::TroppiCampi, testo};
        inizio = separatore + 1;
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
        riga->fisso = *ore[2];
        riga->salto = campi[3] == "1";
        riga->servizio = campi[4];
        riga->tipo = ClassificaServizio(campi[4]);
    }
    return {};
}

Esito Motivo(const Analisi& analisi) {
    const std::string campo(analisi.campo);
    switch (analisi.difetto) {
    case Difetto::Nessuno:
        return Esito::Riuscito();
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

TipoGiorno ClassificaServizio(std::string_view servizio) {
    // By length first: every line read passes through here.
    switch (servizio.size()) {
    case 5:
        return servizio == "Ferie" ? TipoGiorno::Ferie : TipoGiorno::Lavorativo;
    case 6:
        return servizio == "Riposo" ? TipoGiorno::Riposo : TipoGiorno::Lavorativo;
    case 8:
        return servizio == "Recupero"   ? TipoGiorno::Recupero
               : servizio == "Malattia" ? TipoGiorno::Malattia
               : servizio == "Permesso" ? TipoGiorno::Permesso
                                        : TipoGiorno::Lavorativo;
    case 16:
        return servizio == "Motivi familiari" || servizio == "Donazione sangue" ? TipoGiorno::PermessoContato
                                                                                : TipoGiorno::Lavorativo;
    case 18:
        return servizio == "Permesso sindacale" ? TipoGiorno::PermessoContato : TipoGiorno::Lavorativo;
    case 19:
        return servizio == "Permesso elettorale" ? TipoGiorno::PermessoContato : TipoGiorno::Lavorativo;
    default:
        return TipoGiorno::Lavorativo;
    }
}

std::optional<Giorno> LeggiRiga(std::string_view riga) {
    Giorno giorno;
    if (Esamina(riga, &giorno).difetto != Difetto::Nessuno)
        return std::nullopt;
    return giorno;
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
    return Motivo(Esamina(riga, nullptr));
}

bool RigaValida(std::string_view riga) {
    return Esamina(riga, nullptr).difetto == Difetto::Nessuno;
}

std::optional<Data> DataRigaValida(std::string_view riga) {
    const auto giorno = LeggiRiga(riga);
    if (!giorno)
        return std::nullopt;
    return giorno->data;
}

int ChiaveRiga(std::string_view riga) {
    const auto data = DataRigaValida(riga);
    return data ? ChiaveNumerica(*data) : -1;
}

namespace {

// The value of a digit; above 9 for any other byte.
inline unsigned Val(char c) {
    return static_cast<unsigned>(static_cast<unsigned char>(c)) - '0';
}

// One or two digits at p; advances p. False when there is no digit.
[[gnu::always_inline]] inline bool UnaODueCifre(const char*& p, unsigned& n) {
    n = Val(p[0]);
    if (n > 9)
        return false;
    const unsigned seconda = Val(p[1]);
    if (seconda <= 9) {
        n = n * 10 + seconda;
        p += 2;
    } else {
        p += 1;
    }
    return true;
}

// "0", "h.nn.ss" or "hh.nn.ss" at p, with at least 9 bytes readable; p is
// left on the byte after the time.
[[gnu::always_inline]] inline bool OraFile(const char*& p, Ora& ora) {
    if (p[0] == '0' && (p[1] == ';' || p[1] == '\r' || p[1] == '\n')) {
        ++p;
        ora = {};
        return true;
    }
    unsigned ore;
    if (!UnaODueCifre(p, ore) || p[0] != '.' || p[3] != '.')
        return false;
    const unsigned m0 = Val(p[1]), m1 = Val(p[2]), s0 = Val(p[4]), s1 = Val(p[5]);
    p += 6;
    ora = {static_cast<int>(ore), static_cast<int>(m0 * 10 + m1), static_cast<int>(s0 * 10 + s1)};
    return ore <= 23 && m0 <= 5 && m1 <= 9 && s0 <= 5 && s1 <= 9;
}

} // namespace

// The same reading byte by byte, for the lines near the end of the bytes.
static bool LeggiRigaFileAttenta(std::string_view byte, RigaFile& riga) {
    const char* const base = byte.data();
    const char* const fine = base + byte.size();
    const char* p = base;
    // The fixed fields before the service take at most 31 bytes ("dd/mm/yyyy;"
    // and two times of 9); a line too near the end goes the general way.
    if (byte.size() < 34)
        return false;
    unsigned g, m;
    if (!UnaODueCifre(p, g) || *p++ != '/' || !UnaODueCifre(p, m) || *p++ != '/')
        return false;
    const unsigned a0 = Val(p[0]), a1 = Val(p[1]), a2 = Val(p[2]), a3 = Val(p[3]);
    if (a0 > 9 || a1 > 9 || a2 > 9 || a3 > 9 || p[4] != ';')
        return false;
    p += 5;
    const unsigned a = a0 * 1000 + a1 * 100 + a2 * 10 + a3;
    static constexpr unsigned giorni[13] = {0, 31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (a == 0 || m < 1 || m > 12 || g < 1 || g > giorni[m] ||
        (m == 2 && g == 29 && !((a % 4 == 0 && a % 100 != 0) || a % 400 == 0)))
        return false;
    Giorno& giorno = riga.giorno;
    if (!OraFile(p, giorno.entrata) || *p++ != ';' || !OraFile(p, giorno.uscita) || *p++ != ';')
        return false;
    if ((p[0] != '0' && p[0] != '1') || p[1] != ';')
        return false;
    giorno.salto = p[0] == '1';
    p += 2;
    const char* const servizio = p;
    // The service: any text but ";" and control characters; Windows-1252
    // letters are fine, the five bytes the code page leaves undefined are not.
    // Eight bytes at a time while there are eight: most services are short
    // plain words, and the first byte that needs a look decides.
    bool alto = false;
    for (;;) {
        if (fine - p >= 8) {
            std::uint64_t x;
            std::memcpy(&x, p, 8);
            constexpr std::uint64_t uni = 0x0101010101010101ULL, alti = 0x8080808080808080ULL;
            const std::uint64_t pv = x ^ (uni * ';'), canc = x ^ (uni * 0x7F);
            // A byte's top bit is set for ";", DEL, a control byte or a byte
            // above 0x7F; borrows can mark bytes after the first one only.
            const std::uint64_t segni =
                ((pv - uni) & ~pv) | ((canc - uni) & ~canc) | ((x - uni * 0x20) & ~x) | x;
            if ((segni & alti) == 0) {
                p += 8;
                continue;
            }
            p += static_cast<unsigned>(std::countr_zero(segni & alti)) / 8;
        } else if (p == fine) {
            return false;
        }
        const auto c = static_cast<unsigned char>(*p);
        if (c == ';')
            break;
        if (c < 0x20 || c == 0x7F || c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D)
            return false;
        alto = alto || c >= 0x80;
        ++p;
    }
    giorno.servizio = std::string_view(servizio, static_cast<std::size_t>(p - servizio));
    ++p;
    if (fine - p < 9 || !OraFile(p, giorno.fisso))
        return false;
    const char* termine = p;
    if (p == fine) {
    } else if (*p == '\n') {
        ++p;
    } else if (*p == '\r' && (p + 1 == fine || p[1] == '\n')) {
        p += p + 1 == fine ? 1 : 2;
    } else {
        return false;
    }
    riga.lunghezza = static_cast<std::size_t>(termine - base);
    riga.avanti = static_cast<std::size_t>(p - base);
    riga.chiave = static_cast<int>(a * 10000 + m * 100 + g);
    riga.cp1252 = alto;
    giorno.data = Data{std::chrono::year{static_cast<int>(a)}, std::chrono::month{m}, std::chrono::day{g}};
    giorno.tipo = ClassificaServizio(giorno.servizio);
    return true;
}

namespace {

constexpr std::uint64_t kUni = 0x0101010101010101ULL;
constexpr std::uint64_t kAlti = 0x8080808080808080ULL;

[[gnu::always_inline]] inline std::uint64_t Carica8(const char* p) {
    std::uint64_t x;
    std::memcpy(&x, p, 8);
    return x;
}

// True in a byte's top bit for ";", DEL, a control byte or a byte above
// 0x7F; borrows can only mark bytes after the first marked one.
[[gnu::always_inline]] inline std::uint64_t Speciali(std::uint64_t x) {
    const std::uint64_t pv = x ^ (kUni * ';'), canc = x ^ (kUni * 0x7F);
    return (((pv - kUni) & ~pv) | ((canc - kUni) & ~canc) | ((x - kUni * 0x20) & ~x) | x) & kAlti;
}

// The time at q ("0", "h.nn.ss" or "hh.nn.ss", 8 bytes readable): its
// length, 0 when it is none of them. The byte after it is the caller's.
[[gnu::always_inline]] inline unsigned OraSwar(const char* q, Ora& ora) {
    const std::uint64_t x = Carica8(q);
    const bool zero = q[0] == '0' && Val(q[1]) > 9 && q[1] != '.';
    const bool due = q[2] == '.';
    // "h.nn.ss" becomes "0h.nn.ss"; then every byte is checked against its
    // range at once: "00.00.00" to "29.59.59", the hour below 24 after.
    const std::uint64_t n = due ? x : (x << 8) | '0';
    constexpr std::uint64_t minimo = 0x30302E30302E3030ULL; // "00.00.00", first byte lowest
    constexpr std::uint64_t massimo = 0x39352E39352E3932ULL; // "29.59.59"
    const std::uint64_t fuori = ((n + (kUni * 0x7F - massimo)) | (n - minimo) | n) & kAlti;
    const unsigned ore = (static_cast<unsigned>(n & 0xFF) - '0') * 10 + static_cast<unsigned>((n >> 8) & 0xFF) - '0';
    const bool valida = fuori == 0 && ore <= 23;
    auto cifre = [n](unsigned k) { return static_cast<int>((n >> (8 * k)) & 0xFF) - '0'; };
    ora = zero ? Ora{} : Ora{static_cast<int>(ore), cifre(3) * 10 + cifre(4), cifre(6) * 10 + cifre(7)};
    return zero ? 1 : valida ? (due ? 8 : 7) : 0;
}

// Four digits at p.
[[gnu::always_inline]] inline bool QuattroCifre(const char* p) {
    std::uint32_t z;
    std::memcpy(&z, p, 4);
    return (((z + 0x46464646U) | (z - 0x30303030U) | z) & 0x80808080U) == 0;
}

} // namespace

bool LeggiRigaFile(std::string_view byte, RigaFile& riga) {
    // Reads up to 64 bytes from the start of the line whatever its length,
    // in words, with few branches: the archive's lines differ in the length
    // of every field and a branch per field would be mispredicted all along.
    if (std::endian::native != std::endian::little || byte.size() < 64)
        return LeggiRigaFileAttenta(byte, riga);
    const char* const p = byte.data();
    const char* const fine = p + byte.size();

    // The date: "d/m/yyyy", either part with one or two digits, then ";".
    const unsigned g0 = Val(p[0]), g1 = Val(p[1]);
    const bool giornoDue = g1 <= 9;
    const unsigned giornoMese = giornoDue ? g0 * 10 + g1 : g0;
    const char* const q = p + 2 + giornoDue; // the month
    const unsigned m0 = Val(q[0]), m1 = Val(q[1]);
    const bool meseDue = m1 <= 9;
    const unsigned mese = meseDue ? m0 * 10 + m1 : m0;
    const char* const r = q + 1 + meseDue; // the second "/"
    const unsigned anno =
        Val(r[1]) * 1000 + Val(r[2]) * 100 + Val(r[3]) * 10 + Val(r[4]);
    static constexpr unsigned giorni[16] = {0, 31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31, 0, 0, 0};
    const bool bisestile = (anno % 4 == 0 && anno % 100 != 0) || anno % 400 == 0;
    bool ok = (g0 <= 9) & (p[1 + giornoDue] == '/') & (m0 <= 9) & (r[0] == '/') & QuattroCifre(r + 1) &
              (r[5] == ';') & (anno != 0) & (giornoMese >= 1) & (giornoMese <= giorni[mese & 15]) & (mese <= 12) &
              !((mese == 2) & (giornoMese == 29) & !bisestile);

    // Entry and exit, each with its ";", then the flag and its ";".
    const char* t = r + 6;
    Giorno& giorno = riga.giorno;
    const unsigned entrata = OraSwar(t, giorno.entrata);
    ok &= (entrata != 0) & (t[entrata] == ';');
    t += entrata + 1;
    const unsigned uscita = OraSwar(t, giorno.uscita);
    ok &= (uscita != 0) & (t[uscita] == ';');
    t += uscita + 1;
    ok &= ((t[0] == '0') | (t[0] == '1')) & (t[1] == ';');
    if (!ok)
        return false;
    giorno.salto = t[0] == '1';
    t += 2;
    const char* const servizio = t;

    // The service, at most 31 bytes in: the first ";" or byte that needs a
    // look within 16 bytes ends a plain service; anything else goes the long way.
    bool alto = false;
    const std::uint64_t s0 = Speciali(Carica8(t)), s1 = Speciali(Carica8(t + 8));
    if ((s0 | s1) != 0) {
        const unsigned k = s0 != 0 ? static_cast<unsigned>(std::countr_zero(s0)) / 8
                                   : 8 + static_cast<unsigned>(std::countr_zero(s1)) / 8;
        t += k;
    } else {
        t += 16;
    }
    while (*t != ';') {
        // Here only when the service is long or holds a byte that needs a look.
        if (t == fine)
            return false;
        const auto c = static_cast<unsigned char>(*t);
        if (c < 0x20 || c == 0x7F || c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D)
            return false;
        alto = alto || c >= 0x80;
        ++t;
        if (t == fine)
            return false;
    }
    giorno.servizio = std::string_view(servizio, static_cast<std::size_t>(t - servizio));
    ++t;

    // The expected hours and the line end.
    if (fine - t < 10)
        return LeggiRigaFileAttenta(byte, riga);
    const unsigned fisso = OraSwar(t, giorno.fisso);
    const char* const e = t + fisso;
    const bool lf = e[0] == '\n', crlf = (e[0] == '\r') & (e[1] == '\n');
    if ((fisso == 0) | !(lf | crlf))
        return false;
    riga.lunghezza = static_cast<std::size_t>(e - p);
    riga.avanti = riga.lunghezza + 1 + crlf;
    riga.chiave = static_cast<int>(anno * 10000 + mese * 100 + giornoMese);
    riga.cp1252 = alto;
    giorno.data = Data{std::chrono::year{static_cast<int>(anno)}, std::chrono::month{mese}, std::chrono::day{giornoMese}};
    giorno.tipo = ClassificaServizio(giorno.servizio);
    return true;
}

namespace {
// For a tail of n bytes (at most 48), the bytes of each of its six words that belong to it.
constexpr auto kMaschere = [] {
    std::array<std::array<std::uint64_t, 6>, 49> maschere{};
    for (std::size_t n = 0; n <= 48; ++n)
        for (std::size_t k = 0; k < 6; ++k) {
            const std::size_t byte = n > 8 * k ? std::min<std::size_t>(n - 8 * k, 8) : 0;
            maschere[n][k] = byte == 8 ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * byte)) - 1;
        }
    return maschere;
}();
} // namespace

// `modello` with another date and service, written to `giorno` in whole
// 16-byte words: the reader copies the day at once, and a word it loads
// right after narrower stores to it would wait for them.
[[gnu::always_inline]] inline void ScriviGiorno(Giorno& giorno, const Giorno& modello, Data data,
                                                std::string_view servizio) {
#if defined(__SSE2__)
    static_assert(sizeof(Giorno) == 64 && offsetof(Giorno, data) == 0 && sizeof(Data) == 4 &&
                  offsetof(Giorno, servizio) == 48 && sizeof(std::string_view) == 16 &&
                  std::is_trivially_copyable_v<Giorno>);
    auto* da = reinterpret_cast<const unsigned char*>(&modello);
    auto* a = reinterpret_cast<unsigned char*>(&giorno);
    std::uint32_t bitData;
    std::memcpy(&bitData, &data, 4);
    __m128i primo = _mm_loadu_si128(reinterpret_cast<const __m128i*>(da));
    primo =
        _mm_or_si128(_mm_and_si128(primo, _mm_set_epi32(-1, -1, -1, 0)), _mm_cvtsi32_si128(static_cast<int>(bitData)));
    // Built in a register, not through memory: the two halves of a string_view
    // in the order of the standard library's own layout (checked by the tests).
    const auto lunghezza = static_cast<long long>(servizio.size());
    const auto inizio = static_cast<long long>(reinterpret_cast<std::uintptr_t>(servizio.data()));
#if defined(_LIBCPP_VERSION)
    const __m128i ultimo = _mm_set_epi64x(lunghezza, inizio);
#else
    const __m128i ultimo = _mm_set_epi64x(inizio, lunghezza);
#endif
    _mm_storeu_si128(reinterpret_cast<__m128i*>(a), primo);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(a + 16), _mm_loadu_si128(reinterpret_cast<const __m128i*>(da + 16)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(a + 32), _mm_loadu_si128(reinterpret_cast<const __m128i*>(da + 32)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(a + 48), ultimo);
#else
    giorno = modello;
    giorno.data = data;
    giorno.servizio = servizio;
#endif
}

MemoriaRighe::MemoriaRighe() : voci_(std::make_unique<Voce[]>(kVoci)) {}

bool MemoriaRighe::Leggi(std::string_view byte, RigaFile& riga) {
    convertita_ = nullptr;
    if (std::endian::native != std::endian::little || byte.size() < 64)
        return LeggiRigaFile(byte, riga);
    const char* const p = byte.data();
    // The date, as LeggiRigaFile reads it.
    const unsigned g0 = Val(p[0]), g1 = Val(p[1]);
    const bool giornoDue = g1 <= 9;
    const unsigned giornoMese = giornoDue ? g0 * 10 + g1 : g0;
    const char* const q = p + 2 + giornoDue;
    // Month and year ("m/yyyy;" or "mm/yyyy;") as the line before had them:
    // then only the day is new. The bytes compared are all the reading used.
    const unsigned byteMese = Val(q[1]) <= 9 ? 8 : 7;
    const std::uint64_t chiaveMese = Carica8(q) & (byteMese == 8 ? ~std::uint64_t{0} : 0x00FFFFFFFFFFFFFFULL);
    if (chiaveMese != chiaveMese_ || byteMese != byteMese_) {
        const unsigned m0 = Val(q[0]), m1 = Val(q[1]);
        const bool meseDue = m1 <= 9;
        const unsigned mese = meseDue ? m0 * 10 + m1 : m0;
        const char* const r = q + 1 + meseDue;
        const unsigned anno = Val(r[1]) * 1000 + Val(r[2]) * 100 + Val(r[3]) * 10 + Val(r[4]);
        static constexpr unsigned giorni[16] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31, 0, 0, 0};
        const bool bisestile = (anno % 4 == 0 && anno % 100 != 0) || anno % 400 == 0;
        const bool valido =
            (m0 <= 9) & (r[0] == '/') & QuattroCifre(r + 1) & (r[5] == ';') & (anno != 0) & (mese >= 1) & (mese <= 12);
        if (!valido)
            return LeggiRigaFile(byte, riga);
        chiaveMese_ = chiaveMese;
        byteMese_ = byteMese;
        mese_ = mese;
        anno_ = anno;
        giorniMese_ = giorni[mese] + (mese == 2 && bisestile);
    }
    const unsigned mese = mese_, anno = anno_;
    const bool ok = (g0 <= 9) & (p[1 + giornoDue] == '/') & (giornoMese >= 1) & (giornoMese <= giorniMese_);
    if (!ok)
        return LeggiRigaFile(byte, riga);
    // The date takes at most 11 bytes: 48 more are readable.
    const char* const t = q + byteMese;
    const std::uint64_t a = Carica8(t), b = Carica8(t + 8);
    Voce& voce = voci_[((a * 0x9E3779B97F4A7C15ULL) ^ (b * 0xC2B2AE3D27D4EB4FULL)) >> 55];
    const auto data = static_cast<std::size_t>(t - p);
    // Six words compared whatever the tail's length, the bytes past it masked
    // off: tails differ in length from line to line, a loop would be mispredicted.
    const auto& maschera = kMaschere[voce.lunghezza];
    std::uint64_t diverso = voce.lunghezza == 0;
    for (std::size_t k = 0; k < 6; ++k)
        diverso |= (Carica8(t + 8 * k) ^ Carica8(voce.coda.data() + 8 * k)) & maschera[k];
    if (diverso == 0) {
        ScriviGiorno(
            riga.giorno, voce.giorno,
            Data{std::chrono::year{static_cast<int>(anno)}, std::chrono::month{mese}, std::chrono::day{giornoMese}},
            std::string_view(t + voce.servizioDa, voce.giorno.servizio.size()));
        riga.lunghezza = data + voce.fineRiga;
        riga.avanti = data + voce.lunghezza;
        riga.chiave = static_cast<int>(anno * 10000 + mese * 100 + giornoMese);
        riga.cp1252 = voce.convertita != nullptr;
        convertita_ = voce.convertita.get();
        data_ = data;
        return true;
    }
    if (!LeggiRigaFile(byte, riga))
        return false;
    // Only a line ended by LF: equal bytes then end a line the same way.
    const std::size_t coda = riga.avanti - data;
    if (coda <= kMassimo && p[riga.avanti - 1] == '\n') {
        const auto fineRiga = riga.lunghezza - data;
        const auto servizioDa = static_cast<std::size_t>(riga.giorno.servizio.data() - t);
        std::unique_ptr<CodaConvertita> convertita;
        if (riga.cp1252) {
            // Only the service holds letters beyond ASCII: what follows it keeps its length.
            convertita = std::make_unique<CodaConvertita>();
            convertita->utf8.resize(fineRiga * 3);
            const char* fine = ScriviUtf8(std::string_view(t, fineRiga), convertita->utf8.data());
            if (!fine)
                return true;
            convertita->utf8.resize(static_cast<std::size_t>(fine - convertita->utf8.data()));
            convertita->servizioDa = servizioDa;
            convertita->servizioByte = convertita->utf8.size() - (fineRiga - riga.giorno.servizio.size());
            convertita->tipo =
                ClassificaServizio(std::string_view(convertita->utf8).substr(servizioDa, convertita->servizioByte));
        }
        std::memcpy(voce.coda.data(), t, coda);
        voce.lunghezza = static_cast<std::uint8_t>(coda);
        voce.fineRiga = static_cast<std::uint8_t>(fineRiga);
        voce.servizioDa = static_cast<std::uint8_t>(servizioDa);
        voce.giorno = riga.giorno;
        voce.convertita = std::move(convertita);
    }
    return true;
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

