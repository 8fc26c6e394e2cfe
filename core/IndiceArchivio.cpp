#include "core/IndiceArchivio.h"

#include "core/FileDisco.h"

#include <array>
#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tempix {
namespace {

constexpr std::uint64_t P1 = 0x9E3779B185EBCA87ULL;
constexpr std::uint64_t P2 = 0xC2B2AE3D27D4EB4FULL;

// The version of the line checks is part of the signature: an index made by
// a program that judged lines otherwise is not used.
constexpr char kFirma[8] = {'T', 'P', 'X', 'I', 'D', 'X', '3', std::endian::native == std::endian::little ? 'L' : 'B'};

static_assert(sizeof(VoceIndice) == 8, "the records are written as they are in memory");

struct Testata {
    char firma[8];
    std::uint64_t dimensione;   // bytes of the archive
    std::uint64_t impronta;     // ImprontaByte of the archive
    std::uint64_t righe;        // lines that follow
    std::uint64_t improntaVoci; // ImprontaByte of the lines' records
};

std::uint64_t Parola(const char* p) {
    std::uint64_t x;
    std::memcpy(&x, p, 8);
    return x;
}

std::uint64_t Mescola(std::uint64_t h) {
    h ^= h >> 33;
    h *= P2;
    h ^= h >> 29;
    h *= P1;
    return h ^ (h >> 32);
}

// Reads or writes all `quanto` bytes, going on after short transfers and signals.
template <typename Byte, typename Operazione> bool Tutto(Operazione operazione, int fd, Byte* p, std::size_t quanto) {
    while (quanto > 0) {
        const ssize_t n = operazione(fd, p, quanto);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        p += n;
        quanto -= static_cast<std::size_t>(n);
    }
    return true;
}

bool LeggiTutto(int fd, void* dove, std::size_t quanto) {
    return Tutto(read, fd, static_cast<char*>(dove), quanto);
}

bool ScriviTutto(int fd, const void* da, std::size_t quanto) {
    return Tutto(write, fd, static_cast<const char*>(da), quanto);
}

// True when a line with Windows-1252 letters holds no control byte and none
// of the five bytes the code page leaves undefined, which would make its
// UTF-8 copy empty. Eight bytes at a time: most of them are plain ASCII.
bool TestoCp1252(std::string_view riga) {
    constexpr std::uint64_t uni = 0x0101010101010101ULL;
    const char* p = riga.data();
    const std::size_t n = riga.size();
    auto buono = [](unsigned char b) {
        return b >= 0x20 && b != 0x81 && b != 0x8D && b != 0x8F && b != 0x90 && b != 0x9D;
    };
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        const std::uint64_t x = Parola(p + i);
        // A byte below 0x20 borrows into its own top bit; one from 0x80 up
        // has it already and is looked at on its own.
        if ((((x - 0x20 * uni) | x) & 0x80 * uni) == 0)
            continue;
        for (std::size_t k = i; k < i + 8; ++k)
            if (!buono(static_cast<unsigned char>(p[k])))
                return false;
    }
    for (; i < n; ++i)
        if (!buono(static_cast<unsigned char>(p[i])))
            return false;
    return true;
}

// Which mmdd are days of some year: one look-up a line instead of the
// arithmetic of a date.
constexpr auto kGiorniDellAnno = [] {
    std::array<bool, 1232> giorni{};
    constexpr unsigned lunghezza[13] = {0, 31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    for (unsigned m = 1; m <= 12; ++m)
        for (unsigned g = 1; g <= lunghezza[m]; ++g)
            giorni[m * 100 + g] = true;
    return giorni;
}();

// True when yyyymmdd is a real day of the years 1 to 9999.
bool ChiaveReale(std::int32_t chiave) {
    if (chiave < 10000 || chiave > 99991231)
        return false;
    const auto k = static_cast<unsigned>(chiave);
    const unsigned mmdd = k % 10000;
    if (mmdd >= kGiorniDellAnno.size() || !kGiorniDellAnno[mmdd])
        return false;
    const unsigned a = k / 10000;
    return mmdd != 229 || (a % 4 == 0 && a % 100 != 0) || a % 400 == 0;
}

// True when a record may describe the line at `pos`. A digest only tells
// that the index is the one written, not that whoever wrote it told the
// truth. What a lying record could do harm with is checked: its key must be
// a real day (the year tables have room for 9999 years), the bytes skipped
// as its line end must be one (they are not written back), and a line to
// convert to UTF-8 must convert (or its copy would be empty). The rest of
// a line is not checked: that is the work the index spares, and whatever it
// holds goes back to the file byte for byte. This runs for every line at
// every start, so it touches only the line end's bytes.
bool RecordCoerente(const VoceIndice& v, std::string_view archivio, std::size_t pos) {
    const std::size_t lunghezza = Lunghezza(v), fine = FineRiga(v);
    if (fine > 2 || lunghezza + fine > archivio.size() - pos)
        return false;
    const char* dopo = archivio.data() + pos + lunghezza;
    const bool ultima = pos + lunghezza + fine == archivio.size();
    if (fine == 2   ? dopo[0] != '\r' || dopo[1] != '\n'
        : fine == 1 ? dopo[0] != '\n' && !(dopo[0] == '\r' && ultima)
                    : !ultima)
        return false;
    if (v.chiave == -1)
        return true;
    if (!ChiaveReale(v.chiave))
        return false;
    return !(v.lunghezza & kNonAscii) || TestoCp1252(archivio.substr(pos, lunghezza));
}

} // namespace

std::uint64_t ImprontaByte(std::string_view byte) {
    // Eight independent lanes, so the multiplications overlap; the words of
    // a lane are chained through a rotation, so their order counts.
    const char* p = byte.data();
    const std::size_t n = byte.size();
    std::uint64_t h[8];
    for (int k = 0; k < 8; ++k)
        h[k] = P1 * static_cast<std::uint64_t>(k + 1);
    std::size_t i = 0;
    for (; i + 64 <= n; i += 64)
        for (int k = 0; k < 8; ++k)
            h[k] = std::rotl(h[k] + Parola(p + i + 8 * k) * P2, 31);
    std::uint64_t r = n * P1;
    for (int k = 0; k < 8; ++k)
        r = std::rotl(r ^ Mescola(h[k]), 27) * P1;
    for (; i + 8 <= n; i += 8)
        r = std::rotl(r ^ Parola(p + i) * P2, 27) * P1;
    for (; i < n; ++i)
        r = std::rotl(r ^ static_cast<unsigned char>(p[i]) * P1, 11) * P2;
    return Mescola(r);
}

std::optional<Indice> LeggiIndice(const std::string& percorso, std::string_view archivio) {
    return LeggiIndice(percorso, archivio, ImprontaByte(archivio));
}

std::optional<Indice> LeggiIndice(const std::string& percorso, std::string_view archivio, std::uint64_t impronta) {
    int errore = 0;
    std::string tipo;
    const int fd = ApriFileNormale(percorso, errore, tipo);
    if (fd < 0)
        return std::nullopt;
    struct stat st {};
    Testata t{};
    Indice indice;
    const bool letto = [&] {
        if (fstat(fd, &st) != 0 || !LeggiTutto(fd, &t, sizeof t))
            return false;
        // The cheap checks first: signature, size of the archive and of this file.
        if (std::memcmp(t.firma, kFirma, sizeof kFirma) != 0 || t.dimensione != archivio.size() ||
            t.righe > archivio.size() + 1 ||
            static_cast<std::uint64_t>(st.st_size) != sizeof t + t.righe * sizeof(VoceIndice))
            return false;
        indice.righe = static_cast<std::size_t>(t.righe);
        indice.voci = std::make_unique_for_overwrite<VoceIndice[]>(indice.righe);
        return LeggiTutto(fd, indice.voci.get(), indice.righe * sizeof(VoceIndice));
    }();
    close(fd);
    if (!letto)
        return std::nullopt;
    const std::string_view record(reinterpret_cast<const char*>(indice.voci.get()), indice.righe * sizeof(VoceIndice));
    if (ImprontaByte(record) != t.improntaVoci || impronta != t.impronta)
        return std::nullopt;
    std::size_t pos = 0;
    for (std::size_t i = 0; i < indice.righe; ++i) {
        const VoceIndice& v = indice.voci[i];
        if (!RecordCoerente(v, archivio, pos))
            return std::nullopt;
        pos += Lunghezza(v) + FineRiga(v);
    }
    if (pos != archivio.size())
        return std::nullopt;
    return indice;
}

bool ScriviIndice(const std::string& percorso, std::string_view archivio, const std::vector<VoceIndice>& voci) {
    return ScriviIndice(percorso, archivio, ImprontaByte(archivio), voci);
}

bool ScriviIndice(const std::string& percorso, std::string_view archivio, std::uint64_t impronta,
                  const std::vector<VoceIndice>& voci) {
    Testata t{};
    std::memcpy(t.firma, kFirma, sizeof kFirma);
    t.dimensione = archivio.size();
    t.impronta = impronta;
    t.righe = voci.size();
    t.improntaVoci =
        ImprontaByte(std::string_view(reinterpret_cast<const char*>(voci.data()), voci.size() * sizeof(VoceIndice)));
    // Written over the old index in place: no new file, no rename, so the
    // folder does not change and the archive's own sync has no more to do.
    // A reader never trusts a torn index: the digests tell.
    // Never through a link, never into a FIFO or a device.
    const int fd = open(percorso.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0644);
    if (fd < 0)
        return false;
    const std::size_t dimensione = sizeof t + voci.size() * sizeof(VoceIndice);
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return false;
    }
    const bool scritto =
        ScriviTutto(fd, &t, sizeof t) && ScriviTutto(fd, voci.data(), voci.size() * sizeof(VoceIndice)) &&
        fstat(fd, &st) == 0 &&
        (static_cast<std::size_t>(st.st_size) == dimensione || ftruncate(fd, static_cast<off_t>(dimensione)) == 0);
    if (close(fd) != 0 || !scritto) {
        unlink(percorso.c_str());
        return false;
    }
    return true;
}

} // namespace tempix
