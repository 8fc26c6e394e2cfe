#pragma once
// The edit form: one archive line, as the month view shows it, in the fields
// of the insert form exactly as stored; saving replaces that line.
#include "core/Giorno.h"
#include "core/StatoArchivio.h"
#include "entry/ModuloServizio.h"

#include <optional>
#include <string>

namespace tempix {

class Modifica : public ModuloServizio {
    Q_OBJECT
public:
    explicit Modifica(RigaMostrata riga, QWidget* parent = nullptr);

    // False when the line is not a valid archive line (the form then cannot be used).
    bool Caricato() const { return caricato_; }
    // True once a change has been written to the archive.
    bool Salvato() const { return salvato_; }

protected:
    QString DataProposta() const override;
    void SceltoLavorativo() override;
    std::string RigaEsclusa() const override { return riga_.testo; }
    void Salva() override;
    bool FuocoDopoOgniScelta() const override { return false; }

private:
    bool CaricaRecord();
    // The services used so far, then the shifts defined in the settings.
    QStringList Servizi() const;
    // A time of the record as the form shows it (midnight gives 00.00.00).
    static QString OraRecord(const Ora& ora);

    RigaMostrata riga_;
    std::optional<Giorno> giorno_; // its service points into riga_.testo
    bool caricato_ = false;
    bool salvato_ = false;
};

} // namespace tempix
