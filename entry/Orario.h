#pragma once
// The insert form: proposes the next day and the default expected hours,
// checks the input, asks when the date is already recorded, and adds the day.
#include "entry/ModuloServizio.h"

namespace tempix {

class Orario : public ModuloServizio {
    Q_OBJECT
public:
    explicit Orario(QWidget* parent = nullptr);

protected:
    QString DataDiRipristino() const override;
    QString OraDiRipristino(const CasellaMaschera* casella) const override;
    void RipristinaFisso() override;
    void SceltoLavorativo() override;
    QString FissoSenzaSalto() const override;
    void Salva() override;
    void FissoDigitato() override;
    void Image1_Click() override;
    void closeEvent(QCloseEvent* evento) override;

private:
    void PreparaInserimento();
    // Stores the expected hours as the new default.
    void ImpostaPredefinito();
    QStringList Servizi() const;
};

} // namespace tempix
