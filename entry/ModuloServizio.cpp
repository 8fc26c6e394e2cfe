#include "entry/ModuloServizio.h"

#include "core/Calendario.h"
#include "core/GiornoNoto.h"
#include "core/Ore.h"
#include "core/OrePreviste.h"
#include "core/Riga.h"
#include "core/StatoArchivio.h"
#include "entry/CasellaMaschera.h"
#include "entry/Maschera.h"
#include "finestre/CompletaCombo.h"
#include "finestre/Messaggi.h"
#include "finestre/Risorse.h"
#include "finestre/Tasti.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdlib>

namespace tempix {
namespace {

const QString Titolo = QStringLiteral("Tempix timbratura");
const QString Zero = QStringLiteral("00.00.00");

// The small picture beside the expected hours: a pin meaning "keep as default".
QIcon IconaPredefinito() {
    QPixmap p(18, 18);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(QColor(0x1f, 0x4f, 0x9a), 1.5));
    g.setBrush(QColor(0xcb, 0xe1, 0xfc));
    g.drawEllipse(QRectF(1.5, 1.5, 15, 15));
    g.setPen(QPen(QColor(0x1f, 0x2a, 0x38), 1.6, Qt::SolidLine, Qt::RoundCap));
    g.drawLine(QPointF(9, 9), QPointF(9, 4.5));
    g.drawLine(QPointF(9, 9), QPointF(12.5, 10.5));
    g.setPen(Qt::NoPen);
    g.setBrush(QColor(0xd9, 0x41, 0x2b));
    g.drawEllipse(QRectF(10.5, 10.5, 7, 7));
    return QIcon(p);
}

// What a refused date or time should look like, for the message.
QString FormaAttesa(bool data) {
    return data ? QStringLiteral("Forma attesa: gg/mm/aaaa, per esempio 05/03/2008.")
                : QStringLiteral("Forma attesa: hh.mm, per esempio 07.30.");
}

// Selects the part of a refused value the user has to correct (all of it
// when no single part is at fault).
void SelezionaParteErrata(CasellaMaschera* c) {
    const std::optional<Parte> p = ParteErrata(c->text().toStdString(), c->Maschera());
    if (p && p->lunghezza > 0)
        c->SegnaParte(p->inizio, p->lunghezza);
    else
        c->selectAll();
}

QLabel* Etichetta(const QString& testo, QWidget* genitore, QWidget* compagno) {
    auto* l = new QLabel(testo, genitore);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setBuddy(compagno);
    return l;
}

} // namespace

ModuloServizio::ModuloServizio(const QString& nome, const QString& titolo, const QString& salva,
                               const QString& continua, bool conImmagine, QWidget* parent)
    : QDialog(parent) {
    setObjectName(nome);
    setWindowTitle(titolo);
    setWindowIcon(IconaProgramma());
    setAttribute(Qt::WA_DeleteOnClose);

    auto* dati = new QGroupBox(QStringLiteral("Dati del servizio"), this);
    dati->setObjectName(QStringLiteral("Frame1"));
    txtData = new CasellaMaschera(std::string(MascheraData), dati);
    txtData->setObjectName(QStringLiteral("txtData"));
    txtEntrata = new CasellaMaschera(std::string(MascheraOra), dati);
    txtEntrata->setObjectName(QStringLiteral("txtEntrata"));
    txtUscita = new CasellaMaschera(std::string(MascheraOra), dati);
    txtUscita->setObjectName(QStringLiteral("txtUscita"));
    txtFisso = new CasellaMaschera(std::string(MascheraOra), dati);
    txtFisso->setObjectName(QStringLiteral("txtFisso"));
    const int larghezza = txtData->fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) + 16;
    for (CasellaMaschera* c : {txtData, txtEntrata, txtUscita, txtFisso})
        c->setFixedWidth(larghezza);

    cboServizio = new QComboBox(dati);
    cboServizio->setObjectName(QStringLiteral("cboServizio"));
    cboServizio->setEditable(true);
    cboServizio->setInsertPolicy(QComboBox::NoInsert);
    cboServizio->setMinimumWidth(220);
    cboServizio->lineEdit()->setMaxLength(100);
    auto* completa = new CompletaCombo(cboServizio);

    chkSalto = new QCheckBox(QStringLiteral("(Barrare se salto di riposo)"), dati);
    chkSalto->setObjectName(QStringLiteral("chkSalto"));

    // Every field, option and button has its own underlined letter (Alt+letter).
    auto* griglia = new QGridLayout(dati);
    griglia->addWidget(Etichetta(QStringLiteral("&Data:"), dati, txtData), 0, 0);
    // The holiday a date falls on is named beside it: its expected hours are 0.
    lblFesta = new QLabel(dati);
    lblFesta->setObjectName(QStringLiteral("lblFesta"));
    int festa = 0;
    for (const char* nome : {"San Francesco d'Assisi", "Festa della Liberazione", "Immacolata Concezione"})
        festa = std::max(festa, lblFesta->fontMetrics().horizontalAdvance(QString::fromUtf8(nome)));
    lblFesta->setMinimumWidth(festa + 8);
    auto* rigaData = new QHBoxLayout;
    rigaData->setSpacing(8);
    rigaData->addWidget(txtData);
    rigaData->addWidget(lblFesta);
    rigaData->addStretch(1);
    griglia->addLayout(rigaData, 0, 1);
    griglia->addWidget(Etichetta(QStringLiteral("Orario &entrata:"), dati, txtEntrata), 1, 0);
    griglia->addWidget(txtEntrata, 1, 1);
    griglia->addWidget(Etichetta(QStringLiteral("Orario &uscita:"), dati, txtUscita), 2, 0);
    griglia->addWidget(txtUscita, 2, 1);
    griglia->addWidget(Etichetta(QStringLiteral("&Ore previste:"), dati, txtFisso), 3, 0);
    auto* rigaFisso = new QHBoxLayout;
    rigaFisso->setSpacing(4);
    rigaFisso->addWidget(txtFisso);
    if (conImmagine) {
        Image1 = new QToolButton(dati);
        Image1->setObjectName(QStringLiteral("Image1"));
        Image1->setIcon(IconaPredefinito());
        Image1->setIconSize(QSize(16, 16));
        Image1->setFixedSize(20, 18);
        Image1->setAutoRaise(true);
        Image1->setFocusPolicy(Qt::NoFocus);
        Image1->setCursor(Qt::PointingHandCursor);
        Image1->setToolTip(QStringLiteral("Imposta come orario predefinito"));
        // Keep its place while hidden, so the row does not jump when it shows.
        QSizePolicy sp = Image1->sizePolicy();
        sp.setRetainSizeWhenHidden(true);
        Image1->setSizePolicy(sp);
        Image1->hide();
        rigaFisso->addWidget(Image1);
    }
    rigaFisso->addStretch(1);
    griglia->addLayout(rigaFisso, 3, 1);
    griglia->addWidget(Etichetta(QStringLiteral("&Servizio:"), dati, cboServizio), 4, 0);
    griglia->addWidget(cboServizio, 4, 1);
    griglia->addWidget(Etichetta(QStringLiteral("Sal&to di riposo:"), dati, chkSalto), 5, 0);
    griglia->addWidget(chkSalto, 5, 1);
    griglia->setColumnStretch(1, 1);

    auto* tipi = new QGroupBox(QStringLiteral("Tipologia giornata di servizio"), this);
    tipi->setObjectName(QStringLiteral("Frame2"));
    gruppoTipi = new QButtonGroup(this);
    gruppoTipi->setObjectName(QStringLiteral("Option1"));
    auto* colonna = new QVBoxLayout(tipi);
    const QString didascalie[] = {QStringLiteral("&Lavorativo"), QStringLiteral("&Riposo"),
                                  QStringLiteral("&Ferie"),      QStringLiteral("Re&cupero"),
                                  QStringLiteral("&Malattia"),   QStringLiteral("&Permesso")};
    for (int i = 0; i < 6; ++i) {
        Option1[i] = new QRadioButton(didascalie[i], tipi);
        Option1[i]->setObjectName(QStringLiteral("Option1_%1").arg(i));
        Option1[i]->installEventFilter(this);
        gruppoTipi->addButton(Option1[i], i);
        colonna->addWidget(Option1[i]);
    }
    colonna->addStretch(1);
    Option1[0]->setChecked(true);

    Command1 = new QPushButton(salva, this);
    Command1->setObjectName(QStringLiteral("Command1"));
    if (!continua.isEmpty()) {
        cmdContinua = new QPushButton(continua, this);
        cmdContinua->setObjectName(QStringLiteral("cmdContinua"));
        cmdContinua->setToolTip(QStringLiteral("Salva e prepara il giorno successivo"));
        lblSalvato = new QLabel(this);
        lblSalvato->setObjectName(QStringLiteral("lblSalvato"));
        // A long service is cut rather than widening the form; the whole line is in the tool tip.
        lblSalvato->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    }
    Command2 = new QPushButton(QStringLiteral("C&hiudi"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    QPushButton* pulsanti[] = {Command1, cmdContinua, Command2};
    for (QPushButton* b : pulsanti) {
        if (!b)
            continue;
        b->setAutoDefault(false);
        b->setMinimumWidth(120);
        b->setMinimumHeight(30);
    }

    auto* corpo = new QHBoxLayout;
    corpo->addWidget(dati, 1);
    corpo->addWidget(tipi);
    auto* rigaPulsanti = new QHBoxLayout;
    rigaPulsanti->addStretch(1);
    for (QPushButton* b : pulsanti)
        if (b)
            rigaPulsanti->addWidget(b);
    auto* principale = new QVBoxLayout(this);
    principale->addLayout(corpo);
    if (lblSalvato) {
        // Its line is there from the start, so the form does not grow at the first save.
        lblSalvato->setMinimumHeight(lblSalvato->fontMetrics().height());
        principale->addWidget(lblSalvato);
    }
    principale->addLayout(rigaPulsanti);
    principale->setSizeConstraint(QLayout::SetFixedSize);

    QWidget* ordine[] = {txtData,    txtEntrata, txtUscita,  txtFisso,    cboServizio,
                         chkSalto,   Option1[0], Option1[1], Option1[2],  Option1[3],
                         Option1[4], Option1[5], Command1,   cmdContinua, Command2};
    QWidget* prima = nullptr;
    for (QWidget* w : ordine) {
        if (!w)
            continue;
        if (prima)
            setTabOrder(prima, w);
        prima = w;
    }

    for (CasellaMaschera* c : {txtData, txtEntrata, txtUscita, txtFisso})
        connect(c, &CasellaMaschera::uscita, this, [this, c] { CampoLasciato(c); });
    connect(txtFisso, &CasellaMaschera::tastoPremuto, this, [this] {
        // Hours the user typed stay when the date or the kind changes.
        if (txtFisso->text() != fissoProposto_)
            fissoDellUtente_ = true;
        FissoDigitato();
    });
    connect(txtData, &QLineEdit::textChanged, this, [this] { DataCambiata(); });
    cboServizio->installEventFilter(this);
    cboServizio->lineEdit()->installEventFilter(this);
    chkSalto->installEventFilter(this);
    connect(completa, &CompletaCombo::completato, this, &ModuloServizio::ProponiTurno);
    connect(cboServizio, &QComboBox::activated, this, [this](int i) { ProponiTurno(cboServizio->itemText(i)); });
    connect(chkSalto, &QCheckBox::clicked, this, &ModuloServizio::chkSalto_Click);
    connect(gruppoTipi, &QButtonGroup::idClicked, this, [this](int i) {
        const bool fuoco = FuocoDopoOgniScelta() || rilascioMouse_;
        rilascioMouse_ = false;
        ScegliTipo(i, fuoco);
    });
    connect(Command1, &QPushButton::clicked, this, [this] {
        if (ControllaCampoAttivo())
            Salva();
    });
    if (cmdContinua)
        connect(cmdContinua, &QPushButton::clicked, this, [this] {
            if (ControllaCampoAttivo())
                SalvaEContinua();
        });
    connect(Command2, &QPushButton::clicked, this, &QDialog::close);
    if (Image1)
        connect(Image1, &QToolButton::clicked, this, [this] {
            if (ControllaCampoLasciato())
                Image1_Click();
        });

    tasti_ = new TastiFinestra(this);
    tasti_->Scorciatoia(QKeySequence(Qt::Key_Escape), [this] { Esc(); });
}

void ModuloServizio::Avvisa(const QString& testo, const QString& titolo) {
    Messaggio(this, testo, titolo, QMessageBox::Warning);
}

QStringList ModuloServizio::Campi() const {
    return {txtData->text(),
            txtEntrata->text(),
            txtUscita->text(),
            txtFisso->text(),
            Servizio(),
            chkSalto->isChecked() ? QStringLiteral("1") : QStringLiteral("0"),
            QString::number(gruppoTipi->checkedId())};
}

void ModuloServizio::RicordaCampi() {
    ricordati_ = Campi();
}

void ModuloServizio::Esc() {
    if (Campi() != ricordati_ && Messaggio(this, QStringLiteral("Vuoi chiudere senza salvare i dati inseriti?"),
                                           QStringLiteral("Tempix timbratura"), QMessageBox::Question,
                                           QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
        return;
    // A wrong value left behind does not hold the form, as with "Chiudi".
    inSospeso_ = nullptr;
    close();
}

void ModuloServizio::CampoLasciato(CasellaMaschera* casella) {
    // The check runs once the focus has settled, so a box shown from inside
    // the focus change cannot disturb it; a save or a kind of day chosen in
    // the meantime runs it first.
    inSospeso_ = casella;
    QMetaObject::invokeMethod(
        this, [this] { ControllaCampoLasciato(); }, Qt::QueuedConnection);
}

bool ModuloServizio::ControllaCampoAttivo() {
    if (!ControllaCampoLasciato())
        return false;
    auto* c = qobject_cast<CasellaMaschera*>(focusWidget());
    if (c != txtData && c != txtEntrata && c != txtUscita && c != txtFisso)
        return true;
    c->ChiudiParte();
    inSospeso_ = c;
    return ControllaCampoLasciato();
}

bool ModuloServizio::ControllaCampoLasciato() {
    CasellaMaschera* c = inSospeso_;
    inSospeso_ = nullptr;
    // A form already closing has nothing left to check.
    if (!c || !isVisible())
        return true;
    if (c == txtData) {
        // "5/3" takes the proposed year.
        const QString completa =
            QString::fromStdString(CompletaData(c->text().toStdString(), DataProposta().toStdString()));
        if (completa != c->text())
            c->setText(completa);
    }
    const std::string testo = c->text().toStdString();
    const bool data = c == txtData;
    if (data ? DataValida(testo) : (LeggiOra(testo) && testo.size() == MascheraOra.size()))
        return true;
    // What was typed stays, with the part to correct selected.
    const QString motivo = data            ? QStringLiteral("Il valore inserito non è una data valida")
                           : c == txtFisso ? QStringLiteral("Il valore inserito non è accettato.")
                                           : QStringLiteral("Il valore inserito non è un orario valido.");
    if (c == txtFisso)
        FissoRifiutato();
    Avvisa(motivo + QStringLiteral("\r\n") + FormaAttesa(data));
    // The message box took the activation; it comes back here with the field.
    activateWindow();
    c->setFocus(Qt::OtherFocusReason);
    SelezionaParteErrata(c);
    // Moving the focus back is not leaving the field that had it meanwhile.
    inSospeso_ = nullptr;
    return false;
}

bool ModuloServizio::ControllaDati() {
    bool ok = true;
    // The first empty field is named, and the focus goes to it.
    const std::pair<QWidget*, const char*> campi[] = {{txtData, "Data"},
                                                      {txtEntrata, "Orario entrata"},
                                                      {txtUscita, "Orario uscita"},
                                                      {txtFisso, "Ore previste"},
                                                      {cboServizio, "Servizio"}};
    bool vuoto = false;
    for (const auto& [campo, nome] : campi) {
        const QString testo = campo == cboServizio ? Servizio().trimmed() : static_cast<QLineEdit*>(campo)->text();
        if (!testo.isEmpty())
            continue;
        Avvisa(QStringLiteral("Occorre inserire valori per tutti i campi.\r\nNon sono ammessi valori nulli!\r\n"
                              "Campo mancante: %1.")
                   .arg(QString::fromUtf8(nome)));
        campo->setFocus(Qt::OtherFocusReason);
        vuoto = true;
        ok = false;
        break;
    }
    if (!DataValida(txtData->text().toStdString())) {
        Avvisa(QStringLiteral("Il valore immesso non è una data valida.\r\n") + FormaAttesa(true),
               QStringLiteral("tempix timbratura"));
        txtData->setFocus(Qt::OtherFocusReason);
        SelezionaParteErrata(txtData);
        ok = false;
    }
    if (!vuoto) {
        // The archive separates fields with ";" and holds Windows-1252 text only.
        const Esito servizio = ValidaServizio(Servizio().toStdString());
        if (!servizio) {
            Avvisa(QString::fromStdString(servizio.motivo));
            cboServizio->setFocus(Qt::OtherFocusReason);
            cboServizio->lineEdit()->selectAll();
            ok = false;
        }
    }
    if (ok) {
        const Esito riga = ValidaRiga(ComponiRigaModulo());
        if (!riga) {
            Avvisa(QString::fromStdString(riga.motivo));
            ok = false;
        }
    }
    return ok;
}

std::string ModuloServizio::ComponiRigaModulo() const {
    return ComponiRiga(txtData->text().toStdString(), txtEntrata->text().toStdString(), txtUscita->text().toStdString(),
                       chkSalto->isChecked(), Servizio().toStdString(), txtFisso->text().toStdString());
}

QString ModuloServizio::Servizio() const {
    return cboServizio->currentText();
}

void ModuloServizio::RiempiServizi(const QStringList& voci) {
    // New text is typed up to 100 characters, but a stored service is never
    // cut, however long it is.
    qsizetype massimo = 100;
    for (const QString& voce : voci)
        massimo = std::max(massimo, voce.size());
    cboServizio->lineEdit()->setMaxLength(static_cast<int>(massimo));
    cboServizio->clear();
    cboServizio->addItems(voci);
    cboServizio->setCurrentIndex(-1);
    cboServizio->setEditText(QString());
}

void ModuloServizio::ScegliTipo(int i, bool fuoco) {
    if (i < 0 || i >= static_cast<int>(Option1.size()))
        return;
    // A time about to be overwritten by the kind is not worth a message; any
    // other field left with a wrong value is checked first.
    if (i != 0 && (inSospeso_ == txtEntrata || inSospeso_ == txtUscita || inSospeso_ == txtFisso))
        inSospeso_ = nullptr;
    if (!ControllaCampoLasciato())
        fuoco = false;
    Option1[i]->setChecked(true);
    if (i == 0) {
        SceltoLavorativo();
    } else {
        txtEntrata->setText(Zero);
        txtUscita->setText(Zero);
        cboServizio->clear();
        cboServizio->addItem(TipiGiornata[i]);
        cboServizio->setCurrentIndex(0);
        cboServizio->setEditText(TipiGiornata[i]);
    }
    // A day off sets the expected hours of its kind ("Recupero" draws the
    // day's hours from the bank, the others expect none); "Lavorativo" keeps
    // hours the user typed, else proposes the date's.
    ProponiFisso(i != 0);
    if (fuoco)
        Command1->setFocus(Qt::OtherFocusReason);
}

void ModuloServizio::chkSalto_Click(bool) {
    // Ticked or cleared, the date's hours as the settings give them.
    ProponiFisso(true);
}

void ModuloServizio::DataCambiata() {
    const std::string testo = txtData->text().toStdString();
    if (!DataValida(testo)) {
        lblFesta->clear();
        ultimaData_.clear();
        return;
    }
    if (txtData->text() == ultimaData_)
        return;
    ultimaData_ = txtData->text();
    const std::optional<std::string> festa = NomeFesta(*LeggiData(testo));
    lblFesta->setText(festa ? QString::fromStdString(*festa) : QString());
    ProponiFisso(false);
}

int ModuloServizio::GiaPrevisti() const {
    const std::optional<Data> data = LeggiData(txtData->text().toStdString());
    return data ? tempix::MinutiGiaPrevisti(Stato().Archivio, *data, RigaEsclusa()) : 0;
}

QString ModuloServizio::OrePrevisteProposte() const {
    const std::string testo = txtData->text().toStdString();
    if (!DataValida(testo))
        return {};
    const int minuti = MinutiProposti(Stato().Regole(), *LeggiData(testo), Servizio().toStdString(),
                                      chkSalto->isChecked(), GiaPrevisti());
    return QString::fromStdString(OraDaMinuti(minuti));
}

void ModuloServizio::ProponiFisso(bool forza) {
    if (fissoDellUtente_ && !forza)
        return;
    const QString ora = OrePrevisteProposte();
    if (!ora.isEmpty())
        FissoDelProgramma(ora);
}

void ModuloServizio::FissoDelProgramma(const QString& ora) {
    txtFisso->setText(ora);
    fissoProposto_ = ora;
    fissoDellUtente_ = false;
    // The value proposed is never offered as a new default.
    if (Image1)
        Image1->hide();
}

bool ModuloServizio::ConfermaInsoliti() {
    const std::optional<Data> data = LeggiData(txtData->text().toStdString());
    const std::optional<Data> proposta = LeggiData(DataProposta().toStdString());
    if (!data)
        return true;
    const QString giorno = QString::fromStdString(NomeGiorno(*data) + " " + ScriviDataModulo(*data));
    const QString entrata = txtEntrata->text(), uscita = txtUscita->text();
    QStringList dubbi;
    if (proposta && std::abs(static_cast<int>(data->year()) - static_cast<int>(proposta->year())) > 1)
        dubbi << QStringLiteral("La data %1 è lontana più di un anno dal %2.")
                     .arg(giorno)
                     .arg(static_cast<int>(proposta->year()));
    const int lavorati = MinutiLavorati(entrata.toStdString(), uscita.toStdString());
    if (lavorati > 16 * 60)
        dubbi << QStringLiteral("Dalle %1 alle %2 di %3 sono %4 ore di lavoro, più di 16.")
                     .arg(entrata, uscita, giorno, QString::fromStdString(FormattaMinuti(lavorati)));
    if (entrata == uscita && entrata != Zero)
        dubbi << QStringLiteral("L'entrata e l'uscita di %1 sono uguali (%2): 0 ore di lavoro.").arg(giorno, entrata);
    if (dubbi.isEmpty())
        return true;
    return Messaggio(
               this, dubbi.join(QStringLiteral("\r\n")) + QStringLiteral("\r\nVuoi salvare comunque questi dati?"),
               Titolo, QMessageBox::Question, QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
}

void ModuloServizio::ProponiTurno(const QString& servizio) {
    // Times already typed are the user's: only a day still empty takes the template.
    if (txtEntrata->text() != Zero || txtUscita->text() != Zero)
        return;
    const StatoArchivio& stato = Stato();
    // A shift defined in the settings wins over what the archive's days say.
    const Predefiniti predefiniti = stato.LeggiPredefiniti();
    std::optional<ModelloTurno> modello;
    if (const TurnoDefinito* turno = TrovaTurno(predefiniti, servizio.toStdString()))
        modello = ModelloTurno{turno->entrata, turno->uscita};
    else
        modello = ModelloDelServizio(stato.Archivio, servizio.toStdString());
    if (!modello)
        return;
    txtEntrata->setText(QString::fromStdString(modello->entrata));
    txtUscita->setText(QString::fromStdString(modello->uscita));
    // The expected hours are the date's, or the defined shift's own.
    ProponiFisso(false);
    // Selected, so typing over a proposed time replaces it.
    for (CasellaMaschera* c : {txtEntrata, txtUscita, txtFisso})
        c->selectAll();
}

void ModuloServizio::keyPressEvent(QKeyEvent* evento) {
    // Esc is the form's own shortcut; the dialog's close-on-Esc never runs
    // behind it, so typed data is never thrown away without the question.
    if (evento->key() == Qt::Key_Escape) {
        evento->accept();
        Esc();
        return;
    }
    QDialog::keyPressEvent(evento);
}

bool ModuloServizio::eventFilter(QObject* oggetto, QEvent* evento) {
    // Enter after the service, on the skipped-rest box or on a kind of day
    // goes on to the save button, which a second Enter presses.
    if (evento->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(evento)->key();
        const bool suUnTipo = std::find(Option1.begin(), Option1.end(), oggetto) != Option1.end();
        if ((k == Qt::Key_Return || k == Qt::Key_Enter) &&
            (oggetto == cboServizio || oggetto == cboServizio->lineEdit() || oggetto == chkSalto || suUnTipo)) {
            Command1->setFocus(Qt::TabFocusReason);
            return true;
        }
    }
    if (oggetto == cboServizio && evento->type() == QEvent::FocusIn)
        cboServizio->lineEdit()->selectAll();
    if (evento->type() == QEvent::MouseButtonPress || evento->type() == QEvent::MouseButtonRelease)
        for (QRadioButton* r : Option1)
            if (oggetto == r)
                rilascioMouse_ = evento->type() == QEvent::MouseButtonRelease;
    return QDialog::eventFilter(oggetto, evento);
}

} // namespace tempix
