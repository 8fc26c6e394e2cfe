#pragma once
// The edit form: one archive line (RigaInModifica) in the fields of the
// insert form; saving replaces the line and rewrites the archive.
#include "entry/ModuloServizio.h"

#include <string>
#include <vector>

namespace tempix {

class Modifica : public ModuloServizio {
    Q_OBJECT
public:
    explicit Modifica(QWidget* parent = nullptr);

    // False when RigaInModifica names no line (the form then cannot be used).
    bool Caricato() const { return caricato_; }
    // True once a change has been written to the archive.
    bool Salvato() const { return salvato_; }

protected:
    QString DataDiRipristino() const override;
    QString OraDiRipristino(const CasellaMaschera* casella) const override;
    void RipristinaFisso() override;
    void SceltoLavorativo() override;
    QString FissoSenzaSalto() const override;
    void Salva() override;
    bool FuocoDopoOgniScelta() const override { return false; }

private:
    bool CaricaRecord();
    QString CampoRecord(std::size_t n) const;

    int indice_ = -1;
    std::vector<std::string> record_;
    bool caricato_ = false;
    bool salvato_ = false;
};

} // namespace tempix
