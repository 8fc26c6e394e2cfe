#include "entry/ModuloServizio.h"

#include "core/Calendario.h"
#include "core/Ore.h"
#include "core/Riga.h"
#include "entry/CasellaMaschera.h"
#include "entry/Completamento.h"
#include "entry/Maschera.h"
#include "finestre/Messaggi.h"
#include "finestre/Risorse.h"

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
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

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

QLabel* Etichetta(const QString& testo, QWidget* genitore, QWidget* compagno) {
    auto* l = new QLabel(testo, genitore);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setBuddy(compagno);
    return l;
}

} // namespace

ModuloServizio::ModuloServizio(const QString& nome, const QString& titolo, const QString& salva, bool conImmagine,
                               QWidget* parent)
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
    cboServizio->setCompleter(nullptr);
    cboServizio->setMinimumWidth(220);
    cboServizio->lineEdit()->setMaxLength(100);

    chkSalto = new QCheckBox(QStringLiteral("(Barrare se salto di riposo)"), dati);
    chkSalto->setObjectName(QStringLiteral("chkSalto"));

    auto* griglia = new QGridLayout(dati);
    griglia->addWidget(Etichetta(QStringLiteral("Data:"), dati, txtData), 0, 0);
    griglia->addWidget(txtData, 0, 1);
    griglia->addWidget(Etichetta(QStringLiteral("Orario entrata:"), dati, txtEntrata), 1, 0);
    griglia->addWidget(txtEntrata, 1, 1);
    griglia->addWidget(Etichetta(QStringLiteral("Orario uscita:"), dati, txtUscita), 2, 0);
    griglia->addWidget(txtUscita, 2, 1);
    griglia->addWidget(Etichetta(QStringLiteral("Ore previste:"), dati, txtFisso), 3, 0);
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
    griglia->addWidget(Etichetta(QStringLiteral("Servizio:"), dati, cboServizio), 4, 0);
    griglia->addWidget(cboServizio, 4, 1);
    griglia->addWidget(Etichetta(QStringLiteral("Salto di riposo:"), dati, chkSalto), 5, 0);
    griglia->addWidget(chkSalto, 5, 1);
    griglia->setColumnStretch(1, 1);

    auto* tipi = new QGroupBox(QStringLiteral("Tipologia giornata di servizio"), this);
    tipi->setObjectName(QStringLiteral("Frame2"));
    gruppoTipi = new QButtonGroup(this);
    gruppoTipi->setObjectName(QStringLiteral("Option1"));
    auto* colonna = new QVBoxLayout(tipi);
    for (int i = 0; i < 6; ++i) {
        Option1[i] = new QRadioButton(TipiGiornata[i], tipi);
        Option1[i]->setObjectName(QStringLiteral("Option1_%1").arg(i));
        Option1[i]->installEventFilter(this);
        gruppoTipi->addButton(Option1[i], i);
        colonna->addWidget(Option1[i]);
    }
    colonna->addStretch(1);
    Option1[0]->setChecked(true);

    Command1 = new QPushButton(salva, this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command2 = new QPushButton(QStringLiteral("Chiudi"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    for (QPushButton* b : {Command1, Command2}) {
        b->setAutoDefault(false);
        b->setMinimumWidth(120);
        b->setMinimumHeight(30);
    }

    auto* corpo = new QHBoxLayout;
    corpo->addWidget(dati, 1);
    corpo->addWidget(tipi);
    auto* pulsanti = new QHBoxLayout;
    pulsanti->addStretch(1);
    pulsanti->addWidget(Command1);
    pulsanti->addWidget(Command2);
    auto* principale = new QVBoxLayout(this);
    principale->addLayout(corpo);
    principale->addLayout(pulsanti);
    principale->setSizeConstraint(QLayout::SetFixedSize);

    QWidget* ordine[] = {txtData,    txtEntrata, txtUscita,  txtFisso,   cboServizio, chkSalto, Option1[0],
                         Option1[1], Option1[2], Option1[3], Option1[4], Option1[5],  Command1, Command2};
    for (std::size_t i = 0; i + 1 < std::size(ordine); ++i)
        setTabOrder(ordine[i], ordine[i + 1]);

    for (CasellaMaschera* c : {txtData, txtEntrata, txtUscita, txtFisso})
        connect(c, &CasellaMaschera::uscita, this, [this, c] { CampoLasciato(c); });
    connect(txtFisso, &CasellaMaschera::tastoPremuto, this, [this] { FissoDigitato(); });
    cboServizio->installEventFilter(this);
    cboServizio->lineEdit()->installEventFilter(this);
    chkSalto->installEventFilter(this);
    connect(cboServizio->lineEdit(), &QLineEdit::textEdited, this, &ModuloServizio::Completa);
    connect(chkSalto, &QCheckBox::clicked, this, &ModuloServizio::chkSalto_Click);
    connect(gruppoTipi, &QButtonGroup::idClicked, this, [this](int i) {
        const bool fuoco = FuocoDopoOgniScelta() || rilascioMouse_;
        rilascioMouse_ = false;
        ScegliTipo(i, fuoco);
    });
    connect(Command1, &QPushButton::clicked, this, [this] {
        if (ControllaCampoLasciato())
            Salva();
    });
    connect(Command2, &QPushButton::clicked, this, &QDialog::close);
    if (Image1)
        connect(Image1, &QToolButton::clicked, this, [this] {
            if (ControllaCampoLasciato())
                Image1_Click();
        });
    Command1->installEventFilter(this);
    Command2->installEventFilter(this);
}

void ModuloServizio::Avvisa(const QString& testo, const QString& titolo) {
    Messaggio(this, testo, titolo, QMessageBox::Warning);
}

void ModuloServizio::CampoLasciato(CasellaMaschera* casella) {
    // The check runs once the focus has settled, so a box shown from inside
    // the focus change cannot disturb it; a save or a kind of day chosen in
    // the meantime runs it first.
    inSospeso_ = casella;
    QMetaObject::invokeMethod(
        this, [this] { ControllaCampoLasciato(); }, Qt::QueuedConnection);
}

bool ModuloServizio::ControllaCampoLasciato() {
    CasellaMaschera* c = inSospeso_;
    inSospeso_ = nullptr;
    // A form already closing has nothing left to check.
    if (!c || !isVisible())
        return true;
    const std::string testo = c->text().toStdString();
    if (c == txtData) {
        if (DataValida(testo))
            return true;
        Avvisa(QStringLiteral("Il valore inserito non è una data valida"));
        c->setText(DataDiRipristino());
    } else if (c == txtFisso) {
        if (LeggiOra(testo) && testo.size() == MascheraOra.size())
            return true;
        Avvisa(QStringLiteral("Il valore inserito non è accettato."));
        RipristinaFisso();
    } else {
        if (LeggiOra(testo) && testo.size() == MascheraOra.size())
            return true;
        Avvisa(QStringLiteral("Il valore inserito non è un orario valido."));
        c->setText(OraDiRipristino(c));
    }
    // The message box took the activation; it comes back here with the field.
    activateWindow();
    c->setFocus(Qt::OtherFocusReason);
    c->selectAll();
    // Moving the focus back is not leaving the field that had it meanwhile.
    inSospeso_ = nullptr;
    return false;
}

bool ModuloServizio::ControllaDati() {
    bool ok = true;
    const bool vuoto = txtData->text().isEmpty() || txtEntrata->text().isEmpty() || txtUscita->text().isEmpty() ||
                       txtFisso->text().isEmpty() || Servizio().trimmed().isEmpty();
    if (vuoto) {
        Avvisa(QStringLiteral("Occorre inserire valori per tutti i campi.\r\nNon sono ammessi valori nulli!"));
        ok = false;
    }
    if (!DataValida(txtData->text().toStdString())) {
        Avvisa(QStringLiteral("Il valore immesso non è una data valida."), QStringLiteral("tempix timbratura"));
        txtData->setFocus(Qt::OtherFocusReason);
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
        txtFisso->setText(Zero);
        cboServizio->clear();
        cboServizio->addItem(TipiGiornata[i]);
        cboServizio->setCurrentIndex(0);
        cboServizio->setEditText(TipiGiornata[i]);
    }
    if (fuoco)
        Command1->setFocus(Qt::OtherFocusReason);
}

void ModuloServizio::chkSalto_Click(bool spuntato) {
    txtFisso->setText(spuntato ? QStringLiteral("07.00.00") : FissoSenzaSalto());
}

void ModuloServizio::Completa(const QString& testo) {
    QStringList voci;
    for (int i = 0; i < cboServizio->count(); ++i)
        voci << cboServizio->itemText(i);
    // Without a key seen before the change (a paste from the menu), nothing is completed.
    const QString prima = scrittoPrima_.value_or(testo);
    scrittoPrima_.reset();
    const Completato c = tempix::Completa(testo, cboServizio->lineEdit()->cursorPosition(), voci, prima);
    if (c.indice < 0 && c.testo == testo)
        return;
    if (c.indice >= 0)
        cboServizio->setCurrentIndex(c.indice);
    if (cboServizio->currentText() != c.testo)
        cboServizio->setEditText(c.testo);
    // The completed part is selected: typing goes on over it, Delete takes it away.
    cboServizio->lineEdit()->setSelection(static_cast<int>(c.testo.size()), c.cursore - static_cast<int>(c.testo.size()));
}

void ModuloServizio::keyPressEvent(QKeyEvent* evento) {
    // Esc belongs to the fields (back one field); it never closes the form.
    if (evento->key() == Qt::Key_Escape) {
        evento->accept();
        return;
    }
    QDialog::keyPressEvent(evento);
}

bool ModuloServizio::eventFilter(QObject* oggetto, QEvent* evento) {
    // Keys reach the box's line either straight or through the box itself.
    if ((oggetto == cboServizio || oggetto == cboServizio->lineEdit()) &&
        (evento->type() == QEvent::KeyPress || evento->type() == QEvent::InputMethod)) {
        // What the user had typed before this key: the text before the caret,
        // or before the completed part that the key replaces.
        const QLineEdit* riga = cboServizio->lineEdit();
        const int fine = riga->hasSelectedText() ? riga->selectionStart() : riga->cursorPosition();
        scrittoPrima_ = riga->text().left(fine);
    }
    if (oggetto == cboServizio || oggetto == chkSalto) {
        if (evento->type() == QEvent::KeyPress &&
            SpostaFuocoConInvioEsc(static_cast<QWidget*>(oggetto), static_cast<QKeyEvent*>(evento)))
            return true;
        if (oggetto == cboServizio && evento->type() == QEvent::FocusIn)
            cboServizio->lineEdit()->selectAll();
    }
    if ((oggetto == Command1 || oggetto == Command2) && evento->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(evento)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            static_cast<QPushButton*>(oggetto)->click();
            return true;
        }
    }
    if (evento->type() == QEvent::MouseButtonPress || evento->type() == QEvent::MouseButtonRelease)
        for (QRadioButton* r : Option1)
            if (oggetto == r)
                rilascioMouse_ = evento->type() == QEvent::MouseButtonRelease;
    return QDialog::eventFilter(oggetto, evento);
}

} // namespace tempix
