/*
 * Gives each test its own empty folder, made by mkdtemp under the system temporary directory and
 * kept with a trailing slash, and removes the whole tree when the object goes out of scope.
 * ScriviByte and LeggiByte write and read a file as raw bytes, with no newline translation.
 */
#pragma once
// A fresh folder under /tmp for one test, removed afterwards.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdlib.h>
#include <string>
#include <string_view>

namespace tempix::prova {

class CartellaProva {
public:
    CartellaProva() {
        std::string modello = (std::filesystem::temp_directory_path() / "tempix-prova-XXXXXX").string();
        // mkdtemp fills in the XXXXXX inside modello's own buffer, so modello then holds the real
        // name. The slash is appended here so that operator/ can join names by plain
        // concatenation.
        percorso_ = mkdtemp(modello.data()) ? modello + "/" : std::string();
    }
    ~CartellaProva() {
        std::error_code ec;
        // The error_code overload keeps the destructor from throwing.
        std::filesystem::remove_all(percorso_, ec);
    }
    // Copies are deleted because two copies would both remove the same folder.
    CartellaProva(const CartellaProva&) = delete;
    CartellaProva& operator=(const CartellaProva&) = delete;

    const std::string& Percorso() const { return percorso_; }
    std::string operator/(std::string_view nome) const { return percorso_ + std::string(nome); }

private:
    std::string percorso_;
};

inline void ScriviByte(const std::string& percorso, std::string_view byte) {
    std::ofstream out(percorso, std::ios::binary | std::ios::trunc);
    out.write(byte.data(), static_cast<std::streamsize>(byte.size()));
}

inline std::string LeggiByte(const std::string& percorso) {
    std::ifstream in(percorso, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace tempix::prova
