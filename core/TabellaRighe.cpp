/*
 * Keeps the archive's lines as spans of one block of text, with each line's date key and parsed
 * day in two vectors kept index for index. Every change appends new bytes through Accoda and never
 * rewrites bytes below usati_. Replaced and erased lines only leave dead bytes behind, which
 * CompattaSeServe later drops by rebuilding the text with the live lines alone. Whenever the text
 * moves, by growth, compaction or copy, each day's service is shifted by the same offset so it
 * still points at its own line. A line that already points into the table's text is first copied
 * to a string, because the text may move while it is appended.
 */
#include "core/TabellaRighe.h"

#include "core/Cp1252.h"
#include "core/Riga.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace tempix {
// Reached from Lunghezza for lines longer than 0x7FFFFFFF bytes, the most the 31-bit length field
// can hold.
void TabellaRighe::TroppoLunga() {
    throw std::length_error("riga dell'archivio troppo lunga");
}

TabellaRighe::TabellaRighe(std::initializer_list<std::string_view> righe) {
    voci_.reserve(righe.size());
    for (const auto riga : righe)
        push_back(riga);
}

TabellaRighe::TabellaRighe(const std::vector<std::string>& righe) {
    voci_.reserve(righe.size());
    for (const auto& riga : righe)
        push_back(riga);
}

namespace {
// The service of `giorno`, a line that moved from `prima` to `dopo`.
void Ripunta(Giorno& giorno, const char* prima, const char* dopo) {
    // A day with no service (null data) has nothing to move; otherwise the service keeps its
    // offset, so one starting 10 bytes after `prima` ends up 10 bytes after `dopo`.
    if (giorno.servizio.data())
        giorno.servizio = {dopo + (giorno.servizio.data() - prima), giorno.servizio.size()};
}
} // namespace

TabellaRighe::TabellaRighe(const TabellaRighe& altra) : voci_(altra.voci_), giorni_(altra.giorni_) {
    // The copy holds the live lines only, one after the other.
    testo_ = std::make_unique_for_overwrite<char[]>(std::max<std::size_t>(altra.vivi_, 1));
    capacita_ = altra.vivi_;
    // usati_ starts at 0 here, so each line's new offset is the sum of the lengths of the lines
    // before it.
    for (std::size_t i = 0; i < voci_.size(); ++i) {
        Voce& voce = voci_[i];
        std::memcpy(testo_.get() + usati_, altra.testo_.get() + voce.inizio, voce.lunghezza);
        Ripunta(giorni_[i], altra.testo_.get() + voce.inizio, testo_.get() + usati_);
        voce.inizio = usati_;
        usati_ += voce.lunghezza;
    }
    vivi_ = usati_;
}

TabellaRighe& TabellaRighe::operator=(const TabellaRighe& altra) {
    // Copying into a temporary and then moving it in means a throw while copying leaves this table
    // as it was.
    if (this != &altra)
        *this = TabellaRighe(altra);
    return *this;
}

void TabellaRighe::OrdinaPerData() {
    if (InOrdineDiData())
        return;
    std::vector<std::size_t> ordine(voci_.size());
    for (std::size_t i = 0; i < ordine.size(); ++i)
        ordine[i] = i;
    // Sorting indices and then rebuilding both vectors from them keeps voci_ and giorni_ aligned;
    // lines with key -1 sort before every valid date, and the text itself is not touched.
    std::stable_sort(ordine.begin(), ordine.end(),
                     [this](std::size_t a, std::size_t b) { return voci_[a].chiave < voci_[b].chiave; });
    std::vector<Voce> voci;
    std::vector<tempix::Giorno> giorni;
    voci.reserve(ordine.size());
    giorni.reserve(ordine.size());
    for (const std::size_t i : ordine) {
        voci.push_back(voci_[i]);
        giorni.push_back(giorni_[i]);
    }
    voci_ = std::move(voci);
    giorni_ = std::move(giorni);
}

bool TabellaRighe::InOrdineDiData() const {
    // Starting at 0 makes any line with key -1 count as out of order.
    int precedente = 0;
    for (const auto& voce : voci_) {
        if (voce.chiave < precedente)
            return false;
        precedente = voce.chiave;
    }
    return true;
}

void TabellaRighe::push_back(std::string_view riga) {
    // A view into the table's own text would dangle once Accoda grows the text or Compatta
    // rebuilds it; the string copy is outside the text, so the recursive call takes the other
    // branch.
    if (DalTesto(riga))
        return push_back(std::string(riga));
    CompattaSeServe(riga.size());
    AggiungiInFondo(riga);
}

std::pair<Giorno, int> TabellaRighe::Leggi(std::size_t inizio, std::size_t lunghezza) const {
    // Read from the table's own copy, so the service points into it.
    const auto giorno = LeggiRiga(std::string_view(testo_.get() + inizio, lunghezza));
    // An unreadable line is still stored, with an empty day and key -1.
    if (!giorno)
        return {tempix::Giorno{}, -1};
    return {*giorno, giorno->Chiave()};
}

void TabellaRighe::Sostituisci(std::size_t i, std::string_view riga) {
    if (i >= voci_.size())
        throw std::out_of_range("riga dell'archivio inesistente");
    if (DalTesto(riga))
        return Sostituisci(i, std::string(riga));
    // Checked before anything changes, so an overlong line throws with the table untouched.
    const std::uint32_t lunghezza = Lunghezza(riga.size());
    // The old text of the line stays where it is, unused, until the next compaction.
    CompattaSeServe(riga.size());
    const std::size_t inizio = Accoda(riga);
    const auto [giorno, chiave] = Leggi(inizio, lunghezza);
    Voce& voce = voci_[i];
    // vivi_ still counted the old line during the compaction above, so it is adjusted only here.
    vivi_ = vivi_ - voce.lunghezza + lunghezza;
    voce = {inizio, lunghezza, SoloAscii(riga), chiave};
    giorni_[i] = giorno;
}

bool TabellaRighe::DalTesto(std::string_view riga) const {
    // Compared as numbers: the line may come from anywhere.
    const auto p = reinterpret_cast<std::uintptr_t>(riga.data());
    const auto t = reinterpret_cast<std::uintptr_t>(testo_.get());
    // Only the allocated range counts; a table with no text owns no line.
    return testo_ && p >= t && p < t + capacita_;
}

TabellaRighe::const_iterator TabellaRighe::erase(const_iterator posizione) {
    const std::size_t i = posizione.indice_;
    // at() throws out_of_range for a bad position before anything is removed; the erased line's
    // bytes become dead text.
    vivi_ -= voci_.at(i).lunghezza;
    voci_.erase(voci_.begin() + static_cast<std::ptrdiff_t>(i));
    giorni_.erase(giorni_.begin() + static_cast<std::ptrdiff_t>(i));
    // The same index now names the line that followed, or end().
    return {this, i};
}

void TabellaRighe::clear() {
    // The text may be shared: new lines must not overwrite it.
    if (testo_.use_count() > 1) {
        testo_.reset();
        capacita_ = 0;
    }
    voci_.clear();
    giorni_.clear();
    // When the text is not shared, its bytes are reused from the start.
    usati_ = 0;
    vivi_ = 0;
}

std::vector<std::string> TabellaRighe::Righe() const {
    return {begin(), end()};
}

bool operator==(const TabellaRighe& a, const TabellaRighe& b) {
    // Only the lines' bytes and order are compared; keys, days and text layout are not.
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
}

void TabellaRighe::AdottaTesto(std::unique_ptr<char[]> testo, std::size_t usati, std::size_t capacita) {
    testo_ = std::move(testo);
    usati_ = usati;
    capacita_ = capacita;
    // The adopted bytes count as dead until AggiungiDalTesto adds the lines' lengths to vivi_.
    vivi_ = 0;
    voci_.clear();
    giorni_.clear();
}

void TabellaRighe::AggiungiInFondo(std::string_view riga) {
    const std::uint32_t lunghezza = Lunghezza(riga.size());
    const std::size_t inizio = Accoda(riga);
    const auto [giorno, chiave] = Leggi(inizio, lunghezza);
    voci_.push_back({inizio, lunghezza, SoloAscii(riga), chiave});
    giorni_.push_back(giorno);
    vivi_ += lunghezza;
}

void TabellaRighe::SpostaServizi(const char* vecchio) {
    for (auto& giorno : giorni_)
        Ripunta(giorno, vecchio, testo_.get());
}

std::size_t TabellaRighe::Accoda(std::string_view byte) {
    if (capacita_ - usati_ < byte.size()) {
        // Grows by copying everything, unused text too: the reader adds lines
        // while the rest of the file it points into is still to be read.
        const std::size_t nuova = std::max({capacita_ * 2, usati_ + byte.size(), std::size_t{4096}});
        auto testo = std::make_unique_for_overwrite<char[]>(nuova);
        if (usati_ > 0)
            std::memcpy(testo.get(), testo_.get(), usati_);
        // The old block stays alive in `vecchio` until the services have been moved, and it is
        // never written, so TestoCondiviso holders keep their bytes.
        std::shared_ptr<char[]> vecchio = std::move(testo_);
        testo_ = std::move(testo);
        SpostaServizi(vecchio.get());
        capacita_ = nuova;
    }
    const std::size_t inizio = usati_;
    if (!byte.empty())
        std::memcpy(testo_.get() + usati_, byte.data(), byte.size());
    usati_ += byte.size();
    return inizio;
}

void TabellaRighe::Compatta(std::size_t ancora) {
    // Twice the live bytes leaves room to grow before the next rebuild: 10000 live bytes with 50
    // to add give max(20050, 4096) = 20050.
    const std::size_t nuova = std::max(vivi_ * 2 + ancora, std::size_t{4096});
    auto testo = std::make_unique_for_overwrite<char[]>(nuova);
    std::size_t usati = 0;
    // Lines are packed in table order, which after OrdinaPerData need not be their old order in
    // the text.
    for (std::size_t i = 0; i < voci_.size(); ++i) {
        Voce& voce = voci_[i];
        std::memcpy(testo.get() + usati, testo_.get() + voce.inizio, voce.lunghezza);
        Ripunta(giorni_[i], testo_.get() + voce.inizio, testo.get() + usati);
        voce.inizio = usati;
        usati += voce.lunghezza;
    }
    // A new block replaces the old one, so a shared old block is never written.
    testo_ = std::move(testo);
    usati_ = usati;
    capacita_ = nuova;
}

void TabellaRighe::CompattaSeServe(std::size_t ancora) {
    // Rebuilds only once the dead bytes exceed the live ones by more than 65536: with 100000 live
    // and 270000 used, 170000 > 165536, so it compacts.
    if (usati_ - vivi_ > vivi_ + 65536)
        Compatta(ancora);
}

TabellaRighe EliminaElemento(const TabellaRighe& elenco, std::size_t indice) {
    // The copy constructor packs only the live lines, so the result starts with no dead text.
    TabellaRighe risultato = elenco;
    if (indice < risultato.size())
        risultato.erase(risultato.begin() + static_cast<std::ptrdiff_t>(indice));
    return risultato;
}

} // namespace tempix
