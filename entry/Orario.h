#pragma once
// The insert form: proposes the next day and the default expected hours,
// checks the input, asks when the date is already recorded, and adds the
// day; "Salva e continua" adds it and stays open on the day after.
#include "entry/ModuloServizio.h"

namespace tempix {

class Orario : public ModuloServizio {
    Q_OBJECT
public:
    explicit Orario(QWidget* parent = nullptr);

protected:
    QString DataProposta() const override;
    void SceltoLavorativo() override;
    void Salva() override;
    void SalvaEContinua() override;
    void FissoDigitato() override;
    void FissoRifiutato() override;
    void Image1_Click() override;
    void closeEvent(QCloseEvent* evento) override;

private:
    void PreparaInserimento();
    // The checks, the question on a date already present and the write;
    // true once the day is on disk.
    bool Registra();
    // Stores the expected hours as the new default.
    void ImpostaPredefinito();
    QStringList Servizi() const;
};

} // namespace tempix
