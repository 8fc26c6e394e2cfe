#pragma once
// The archive's lines kept in one block of text: reading a 40-year archive
// makes no string per line, the lines of the file point straight into the
// bytes read. Each line carries its date key (yyyymmdd), found once when the
// line comes in, so sorting, year filters and date look-ups parse nothing.
// Beside each line's bytes sits its typed day, read once when the line came
// in: counts and summaries read numbers, never the text.
//
// Lines read as string_views; a view (and a day's service) stays good until
// the table is changed.
#include "core/Giorno.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tempix {

class TabellaRighe {
public:
    class const_iterator {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = std::string_view;
        using difference_type = std::ptrdiff_t;
        using reference = std::string_view;
        using pointer = void;

        const_iterator() = default;
        std::string_view operator*() const { return (*tabella_)[indice_]; }
        std::string_view operator[](difference_type n) const { return (*tabella_)[Sposta(n)]; }
        const_iterator& operator++() { ++indice_; return *this; }
        const_iterator operator++(int) { auto prima = *this; ++indice_; return prima; }
        const_iterator& operator--() { --indice_; return *this; }
        const_iterator operator--(int) { auto prima = *this; --indice_; return prima; }
        const_iterator& operator+=(difference_type n) { indice_ = Sposta(n); return *this; }
        const_iterator& operator-=(difference_type n) { indice_ = Sposta(-n); return *this; }
        friend const_iterator operator+(const_iterator it, difference_type n) { return it += n; }
        friend const_iterator operator+(difference_type n, const_iterator it) { return it += n; }
        friend const_iterator operator-(const_iterator it, difference_type n) { return it -= n; }
        friend difference_type operator-(const const_iterator& a, const const_iterator& b) {
            return static_cast<difference_type>(a.indice_) - static_cast<difference_type>(b.indice_);
        }
        friend bool operator==(const const_iterator& a, const const_iterator& b) { return a.indice_ == b.indice_; }
        friend auto operator<=>(const const_iterator& a, const const_iterator& b) { return a.indice_ <=> b.indice_; }
        std::size_t Indice() const { return indice_; }

    private:
        friend class TabellaRighe;
        const_iterator(const TabellaRighe* tabella, std::size_t indice) : tabella_(tabella), indice_(indice) {}
        std::size_t Sposta(difference_type n) const {
            return static_cast<std::size_t>(static_cast<difference_type>(indice_) + n);
        }
        const TabellaRighe* tabella_ = nullptr;
        std::size_t indice_ = 0;
    };
    using iterator = const_iterator;
    using value_type = std::string_view;
    using size_type = std::size_t;

    TabellaRighe() = default;
    TabellaRighe(std::initializer_list<std::string_view> righe);
    TabellaRighe(const std::vector<std::string>& righe);
    TabellaRighe(const TabellaRighe& altra);
    TabellaRighe& operator=(const TabellaRighe& altra);
    TabellaRighe(TabellaRighe&&) noexcept = default;
    TabellaRighe& operator=(TabellaRighe&&) noexcept = default;

    std::size_t size() const { return voci_.size(); }
    bool empty() const { return voci_.empty(); }
    std::string_view operator[](std::size_t i) const {
        return {testo_.get() + voci_[i].inizio, voci_[i].lunghezza};
    }
    std::string_view front() const { return (*this)[0]; }
    std::string_view back() const { return (*this)[size() - 1]; }
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }

    // The date of line i as yyyymmdd; -1 when the line is not a valid archive line.
    int Chiave(std::size_t i) const { return voci_[i].chiave; }
    // The typed day of line i; an empty day when the line is not valid (Chiave -1).
    const tempix::Giorno& Giorno(std::size_t i) const { return giorni_[i]; }
    // True when line i is plain ASCII, the same bytes in the file.
    bool Ascii(std::size_t i) const { return voci_[i].ascii != 0; }
    // True when every line is valid and the keys never go down.
    bool InOrdineDiData() const;
    // Puts the lines in date order; lines of one date keep their order.
    void OrdinaPerData();

    void push_back(std::string_view riga);
    void Sostituisci(std::size_t i, std::string_view riga);
    const_iterator erase(const_iterator posizione);
    void clear();
    void reserve(std::size_t righe) {
        voci_.reserve(righe);
        giorni_.reserve(righe);
    }

    // A copy as plain strings.
    std::vector<std::string> Righe() const;

    friend bool operator==(const TabellaRighe& a, const TabellaRighe& b);

    // For the archive reader: takes `testo` (`usati` bytes filled, room for
    // `capacita`) as the table's text and empties the table; then lines are
    // added as spans of that text, each with its day (its service pointing
    // into the text). AccodaTesto appends bytes after it (the text may move:
    // Testo() tells where it is now, offsets and services stay good).
    void AdottaTesto(std::unique_ptr<char[]> testo, std::size_t usati, std::size_t capacita);
    const char* Testo() const { return testo_.get(); }
    // The text shared: whoever holds it keeps the bytes given to AdottaTesto
    // unchanged, whatever the table does afterwards.
    std::shared_ptr<const char[]> TestoCondiviso() const { return testo_; }
    std::size_t AccodaTesto(std::string_view byte) { return Accoda(byte); }
    [[gnu::always_inline]] void AggiungiDalTesto(std::size_t inizio, std::size_t lunghezza, int chiave, bool ascii,
                                                 const tempix::Giorno& giorno) {
        voci_.push_back({inizio, Lunghezza(lunghezza), ascii, chiave});
        giorni_.push_back(giorno);
        vivi_ += lunghezza;
    }

private:
    static std::uint32_t Lunghezza(std::size_t n) {
        if (n > 0x7FFFFFFF)
            TroppoLunga();
        return static_cast<std::uint32_t>(n);
    }
    [[noreturn]] static void TroppoLunga();

    struct Voce {
        std::uint64_t inizio;
        std::uint32_t lunghezza : 31;
        std::uint32_t ascii : 1;
        std::int32_t chiave;
    };

    // Appends bytes to the text, growing it when needed; returns where they start.
    std::size_t Accoda(std::string_view byte);
    void AggiungiInFondo(std::string_view riga);
    // The day and key of the line at `inizio` of the text.
    std::pair<tempix::Giorno, int> Leggi(std::size_t inizio, std::size_t lunghezza) const;
    // After the text moved from `vecchio` (still readable) to testo_: the services follow it.
    void SpostaServizi(const char* vecchio);
    // Rebuilds the text with the live lines only, with room for `ancora` more bytes.
    void Compatta(std::size_t ancora);
    // Before a change: drops the text of replaced and removed lines when it
    // has grown larger than the live lines.
    void CompattaSeServe(std::size_t ancora);
    // True when `riga` points into this table's own text, which a change may move.
    bool DalTesto(std::string_view riga) const;

    // Shared only with the holders of TestoCondiviso: never written in place below usati_.
    std::shared_ptr<char[]> testo_;
    std::size_t usati_ = 0;
    std::size_t capacita_ = 0;
    std::size_t vivi_ = 0; // bytes of the text that lines point to
    std::vector<Voce> voci_;
    std::vector<tempix::Giorno> giorni_;
};

// The table without line `indice` (unchanged when out of range).
TabellaRighe EliminaElemento(const TabellaRighe& elenco, std::size_t indice);

} // namespace tempix
