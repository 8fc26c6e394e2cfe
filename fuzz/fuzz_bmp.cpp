// Arbitrary bytes as a BMP file: the reader either refuses them or embeds an
// image that a finished document can draw (qpdf checks a sample).
#include "FuzzSupporto.h"

#include "pdf/PdfWriter.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dati, std::size_t n) {
    const std::string& cartella = fuzz::Cartella();
    const std::string immagine = cartella + "immagine.bmp";
    const std::string percorso = cartella + "prova.pdf";
    fuzz::Scrivi(immagine, std::string_view(reinterpret_cast<const char*>(dati), n));

    for (const bool ascii85 : {false, true}) {
        tempix::PdfWriter pdf;
        pdf.ScaleMode(3);
        pdf.EncodeASCII85(ascii85);
        FUZZ_CHECK(pdf.InitPDFFile(std::string_view(percorso)));
        const bool caricata = pdf.LoadImgFromBMPFile("Img1", immagine, ascii85 ? 1 : 0);
        pdf.BeginPage();
        if (caricata)
            pdf.DrawImg("Img1", 2.0f, 20.0f, 4.0f, 3.0f);
        pdf.EndPage();
        FUZZ_CHECK(pdf.ClosePDFFile());
        if (caricata && fuzz::Campione(200))
            FUZZ_CHECK(fuzz::QpdfCheck(percorso) == 0);
    }
    return 0;
}
