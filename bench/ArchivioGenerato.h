#pragma once
// A realistic archive of many years for the benchmarks: one line per day,
// weekly rest days, August holidays, some sick and leave days, skipped rests,
// night shifts and split days (two lines on one date). Deterministic, so
// every run and every benchmark measures the same data.
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace tempix::bench {

// The archive lines (UTF-8, stored forms) from 1 January of `primoAnno` for `anni` years.
inline std::vector<std::string> RigheArchivioGenerato(int primoAnno = 1986, int anni = 40) {
    using namespace std::chrono;
    std::vector<std::string> righe;
    righe.reserve(static_cast<std::size_t>(anni) * 385);
    std::uint32_t seme = 12345;
    auto caso = [&seme](std::uint32_t n) {
        seme = seme * 1103515245u + 12345u;
        return (seme >> 16) % n;
    };
    const sys_days fine{year_month_day{year{primoAnno + anni}, January, day{1}}};
    for (sys_days d{year_month_day{year{primoAnno}, January, day{1}}}; d < fine; d += days{1}) {
        const year_month_day ymd{d};
        const std::string data = std::to_string(static_cast<unsigned>(ymd.day())) + "/" +
                                 std::to_string(static_cast<unsigned>(ymd.month())) + "/" +
                                 std::to_string(static_cast<int>(ymd.year()));
        const unsigned wd = weekday{d}.iso_encoding();
        const std::uint32_t r = caso(1000);
        if (wd == 7) {
            righe.push_back(data + (r < 60 ? ";7.00.00;13.00.00;1;Mattina;7.00.00" : ";0;0;0;Riposo;0"));
        } else if (ymd.month() == August && static_cast<unsigned>(ymd.day()) <= 14) {
            righe.push_back(data + ";0;0;0;Ferie;0");
        } else if (r < 15) {
            righe.push_back(data + ";0;0;0;Malattia;0");
        } else if (r < 25) {
            righe.push_back(data + ";0;0;0;Recupero;0");
        } else if (r < 30) {
            righe.push_back(data + ";0;0;0;Donazione sangue;0");
        } else if (r < 80) {
            // A split day: two lines on one date.
            righe.push_back(data + ";8.00.00;12.00.00;0;Città;7.12.00");
            righe.push_back(data + ";14.00.00;17.12.00;0;Città;0");
        } else if (r < 400) {
            righe.push_back(data + ";7.00.00;14.12.00;0;Mattina;7.12.00");
        } else if (r < 750) {
            righe.push_back(data + ";14.00.00;21." + std::to_string(10 + caso(50)) + ".00;0;Pomeriggio;7.12.00");
        } else {
            righe.push_back(data + ";22.00.00;5.12.00;0;Notte;7.12.00");
        }
    }
    return righe;
}

// The same archive as the bytes of "tempix.txt": Windows-1252, CR LF.
inline std::string FileArchivioGenerato(int primoAnno = 1986, int anni = 40) {
    std::string file;
    for (const auto& riga : RigheArchivioGenerato(primoAnno, anni)) {
        for (std::size_t i = 0; i < riga.size(); ++i) {
            // The only non-ASCII letter used is "à" (UTF-8 C3 A0, Windows-1252 E0).
            if (static_cast<unsigned char>(riga[i]) == 0xC3 && i + 1 < riga.size()) {
                file += static_cast<char>(static_cast<unsigned char>(riga[i + 1]) + 0x40);
                ++i;
            } else {
                file += riga[i];
            }
        }
        file += "\r\n";
    }
    return file;
}

} // namespace tempix::bench
