#include "core/TabellaRighe.h"

#include "core/Cp1252.h"
#include "core/Riga.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace tempix {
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

TabellaRighe::TabellaRighe(const TabellaRighe& altra) : voci_(altra.voci_) {
    // The copy holds the live lines only, one after the other.
    testo_ = std::make_unique_for_overwrite<char[]>(altra.vivi_);
    capacita_ = altra.vivi_;
    for (auto& voce : voci_) {
        std::memcpy(testo_.get() + usati_, altra.testo_.get() + voce.inizio, voce.lunghezza);
        voce.inizio = usati_;
        usati_ += voce.lunghezza;
    }
    vivi_ = usati_;
}

TabellaRighe& TabellaRighe::operator=(const TabellaRighe& altra) {
    if (this != &altra)
        *this = TabellaRighe(altra);
    return *this;
}

bool TabellaRighe::InOrdineDiData() const {
    int precedente = 0;
    for (const auto& voce : voci_) {
        if (voce.chiave < precedente)
            return false;
        precedente = voce.chiave;
    }
    return true;
}

void TabellaRighe::push_back(std::string_view riga) {
    if (DalTesto(riga))
        return push_back(std::string(riga));
    const int chiave = ChiaveRiga(riga);
    CompattaSeServe(riga.size());
    AggiungiInFondo(riga, chiave);
}

void TabellaRighe::Sostituisci(std::size_t i, std::string_view riga) {
    if (i >= voci_.size())
        throw std::out_of_range("riga dell'archivio inesistente");
    if (DalTesto(riga))
        return Sostituisci(i, std::string(riga));
    const int chiave = ChiaveRiga(riga);
    const std::uint32_t lunghezza = Lunghezza(riga.size());
    // The old text of the line stays where it is, unused, until the next compaction.
    CompattaSeServe(riga.size());
    const std::size_t inizio = Accoda(riga);
    Voce& voce = voci_[i];
    vivi_ = vivi_ - voce.lunghezza + lunghezza;
    voce = {inizio, lunghezza, SoloAscii(riga), chiave};
}

bool TabellaRighe::DalTesto(std::string_view riga) const {
    // Compared as numbers: the line may come from anywhere.
    const auto p = reinterpret_cast<std::uintptr_t>(riga.data());
    const auto t = reinterpret_cast<std::uintptr_t>(testo_.get());
    return testo_ && p >= t && p < t + capacita_;
}

TabellaRighe::const_iterator TabellaRighe::erase(const_iterator posizione) {
    const std::size_t i = posizione.indice_;
    vivi_ -= voci_.at(i).lunghezza;
    voci_.erase(voci_.begin() + static_cast<std::ptrdiff_t>(i));
    return {this, i};
}

void TabellaRighe::clear() {
    voci_.clear();
    usati_ = 0;
    vivi_ = 0;
}

std::vector<std::string> TabellaRighe::Righe() const {
    return {begin(), end()};
}

bool operator==(const TabellaRighe& a, const TabellaRighe& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
}

void TabellaRighe::AdottaTesto(std::unique_ptr<char[]> testo, std::size_t usati, std::size_t capacita) {
    testo_ = std::move(testo);
    usati_ = usati;
    capacita_ = capacita;
    vivi_ = 0;
    voci_.clear();
}

void TabellaRighe::AggiungiInFondo(std::string_view riga, int chiave) {
    const std::uint32_t lunghezza = Lunghezza(riga.size());
    const std::size_t inizio = Accoda(riga);
    voci_.push_back({inizio, lunghezza, SoloAscii(riga), chiave});
    vivi_ += lunghezza;
}

std::size_t TabellaRighe::Accoda(std::string_view byte) {
    if (capacita_ - usati_ < byte.size()) {
        // Grows by copying everything, unused text too: the reader adds lines
        // while the rest of the file it points into is still to be read.
        const std::size_t nuova = std::max({capacita_ * 2, usati_ + byte.size(), std::size_t{4096}});
        auto testo = std::make_unique_for_overwrite<char[]>(nuova);
        if (usati_ > 0)
            std::memcpy(testo.get(), testo_.get(), usati_);
        testo_ = std::move(testo);
        capacita_ = nuova;
    }
    const std::size_t inizio = usati_;
    if (!byte.empty())
        std::memcpy(testo_.get() + usati_, byte.data(), byte.size());
    usati_ += byte.size();
    return inizio;
}

void TabellaRighe::Compatta(std::size_t ancora) {
    const std::size_t nuova = std::max(vivi_ * 2 + ancora, std::size_t{4096});
    auto testo = std::make_unique_for_overwrite<char[]>(nuova);
    std::size_t usati = 0;
    for (auto& voce : voci_) {
        std::memcpy(testo.get() + usati, testo_.get() + voce.inizio, voce.lunghezza);
        voce.inizio = usati;
        usati += voce.lunghezza;
    }
    testo_ = std::move(testo);
    usati_ = usati;
    capacita_ = nuova;
}

void TabellaRighe::CompattaSeServe(std::size_t ancora) {
    if (usati_ - vivi_ > vivi_ + 65536)
        Compatta(ancora);
}

TabellaRighe EliminaElemento(const TabellaRighe& elenco, std::size_t indice) {
    TabellaRighe risultato = elenco;
    if (indice < risultato.size())
        risultato.erase(risultato.begin() + static_cast<std::ptrdiff_t>(indice));
    return risultato;
}

} // namespace tempix
