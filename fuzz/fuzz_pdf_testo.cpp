// Arbitrary bytes as report text: measuring and drawing them in every
// report font must give a document that qpdf accepts (checked on a sample).
#include "FuzzSupporto.h"

#include "pdf/PdfWriter.h"

#include <cmath>
#include <cstdint>
#include <string>

namespace {

// The report fonts, as the reports load them.
struct Carattere {
    const char* nome;
    const char* base;
    int opzioni;
};
constexpr Carattere caratteri[] = {
    {"Fnt1", "Times New Roman", 0}, {"Fnt2", "Arial", 2},   {"Fnt3", "Verdana", 0},         {"Fnt4", "Courier New", 3},
    {"Fnt5", "Verdana", 3},         {"Fnt6", "Verdana", 1}, {"Fnt7", "Times New Roman", 1},
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dati, std::size_t n) {
    if (n < 2)
        return 0;
    const std::uint8_t controllo = dati[0];
    const std::string_view testo(reinterpret_cast<const char*>(dati + 1), n - 1);
    const std::string percorso = fuzz::Cartella() + "prova.pdf";

    tempix::PdfWriter pdf;
    pdf.Title(testo);
    pdf.ScaleMode(3);
    pdf.PaperSize(0);
    FUZZ_CHECK(pdf.InitPDFFile(std::string_view(percorso)));
    for (const auto& c : caratteri)
        pdf.LoadFont(c.nome, std::string_view(c.base), c.opzioni);
    pdf.LoadFontStandard("Std", std::string_view("Helvetica"), controllo & 3);
    pdf.BeginPage();
    float y = 27.0f;
    for (const auto& c : caratteri) {
        const float larghezza = pdf.Length(testo, c.nome, 10.0f);
        FUZZ_CHECK(std::isfinite(larghezza) && larghezza >= 0.0f);
        float x = 10.0f;
        pdf.DrawText(x, y, testo, c.nome, 4.0f + (controllo % 16), (controllo >> 4) % 3,
                     static_cast<float>(controllo % 5) * 30.0f);
        FUZZ_CHECK(std::isfinite(x));
        y -= 1.0f;
    }
    pdf.DrawText(2.0f, 2.0f, testo, "Std", 9.0f);
    // A font name nobody loaded draws nothing but must not break the page.
    pdf.DrawText(2.0f, 1.0f, testo, "Fnt9", 9.0f);
    pdf.EndPage();
    FUZZ_CHECK(pdf.ClosePDFFile());

    if (fuzz::Campione(500))
        FUZZ_CHECK(fuzz::QpdfCheck(percorso) == 0);
    return 0;
}
