// Fitting a cell text: the same result as cutting one character at a time
// and measuring the whole text again after each cut (the way it was done
// before, which took minutes on a very long service), for texts that fit,
// nearly fit, shrink, or must be cut.
#include "reports/Impaginazione.h"

#include "pdf/PdfWriter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace tempix {
namespace {

// One character at a time from the end, the whole text measured after each cut.
TestoAdattato Riferimento(const PdfWriter& pdf, std::string_view testo, double spazio) {
    const auto larghezza = [&](std::string_view t, float corpo) { return pdf.Length(t, "Fnt3", corpo); };
    if (testo.empty() || larghezza(testo, 8.0f) <= spazio)
        return {std::string{testo}, 8.0f};
    float corpo = 8.0f;
    while (corpo > 6.5f && larghezza(testo, corpo) > spazio)
        corpo -= 0.5f;
    std::string tagliato{testo};
    if (larghezza(tagliato, corpo) > spazio) {
        do {
            std::size_t fine = tagliato.size() - 1;
            while (fine > 0 && (static_cast<unsigned char>(tagliato[fine]) & 0xC0) == 0x80)
                --fine;
            tagliato.resize(fine);
        } while (!tagliato.empty() && larghezza(tagliato + "\u2026", corpo) > spazio);
        tagliato += "\u2026";
    }
    return {tagliato, corpo};
}

class Adatta : public ::testing::Test {
protected:
    PdfWriter pdf;
    std::string file = std::filesystem::temp_directory_path() / ("adatta-" + std::to_string(getpid()) + ".pdf");

    void SetUp() override {
        pdf.ScaleMode(3);
        ASSERT_TRUE(pdf.InitPDFFile(std::string_view{file}));
        pdf.LoadFont("Fnt3", std::string_view{"Verdana"}, 0);
    }
    void TearDown() override {
        pdf.ClosePDFFile();
        std::filesystem::remove(file);
    }
};

TEST_F(Adatta, ComePrimaPerOgniTestoEOgniSpazio) {
    const std::string testi[] = {
        "",
        "Mattina",
        "Pomeriggio lungo",
        "Servizio di pronta disponibilità notturna",
        "Perché così: àèéìòù ÀÈ € “virgolette” — fine",
        "a b c d e f g h i j k l m n o p q r s t u v w x y z",
        "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW",
        "iiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiii",
        std::string(600, 'x') + "è",
    };
    int tagliati = 0, rimpiccioliti = 0;
    for (const std::string& testo : testi) {
        // From no room at all to room to spare, in small steps around every boundary.
        for (double spazio = 0.0; spazio < 4.0; spazio += 0.037) {
            const TestoAdattato atteso = Riferimento(pdf, testo, spazio);
            const TestoAdattato avuto = AdattaTesto(pdf, testo, spazio);
            ASSERT_EQ(avuto.testo, atteso.testo) << testo << " in " << spazio;
            ASSERT_EQ(avuto.corpo, atteso.corpo) << testo << " in " << spazio;
            tagliati += avuto.testo.ends_with("\u2026") ? 1 : 0;
            rimpiccioliti += avuto.corpo < 8.0f && !avuto.testo.ends_with("\u2026") ? 1 : 0;
        }
    }
    // The table did reach every branch.
    EXPECT_GT(tagliati, 100);
    EXPECT_GT(rimpiccioliti, 5);
}

TEST_F(Adatta, UnTestoLunghissimoVieneTagliato) {
    const std::string lungo(100000, 'M');
    const TestoAdattato a = AdattaTesto(pdf, lungo, 2.0);
    EXPECT_EQ(a.corpo, 6.5f);
    ASSERT_TRUE(a.testo.ends_with("\u2026"));
    EXPECT_LE(pdf.Length(a.testo, "Fnt3", a.corpo), 2.0f);
    EXPECT_GT(pdf.Length(a.testo.substr(0, a.testo.size() - 3) + "M\u2026", "Fnt3", a.corpo), 2.0f);
}

} // namespace
} // namespace tempix
