// SPDX-License-Identifier: MIT
#include "frmeclisse.h"
#include "ui_frmeclisse.h"

#include <QCloseEvent>
#include <QIcon>
#include <QLabel>
#include <QList>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>

#include <algorithm>
#include <iterator>

#include "accessibility.h"
#include "announcer.h"
#include "appfonts.h"
#include "enterpressesbutton.h"
#include "buildsettings.h"
#include "coretext.h"
#include "fixedwindowguard.h"
#include "groupboxframestyle.h"
#include "keypaddecimalkey.h"
#include "pngimage.h"
#include "validation.h"

namespace ombrafot {

namespace {

// Labels are painted on their container's surface, beneath the container's
// frames, boxes and buttons, whatever order they were created in: that is
// what keeps "Fotografare senza filtro" hidden under the filter frame.
void PutLabelsBeneath(QWidget *container)
{
    QList<QLabel *> labels = container->findChildren<QLabel *>(Qt::FindDirectChildrenOnly);
    for (auto it = labels.rbegin(); it != labels.rend(); ++it) {
        (*it)->lower();
    }
}

// The message holds CR and CR LF pairs; a CR alone would show as a blank in
// a plain label, so every break is shown as one line break: the user sees an
// empty line between the paragraphs.
QString ShownText(QString message)
{
    message.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    message.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return message;
}

}  // namespace

FrmEclisse::FrmEclisse(QWidget *parent) : QWidget(parent), ui(std::make_unique<Ui::FrmEclisse>())
{
    ui->setupUi(this);

    // Fixed single border: minimizable, neither resizable nor maximizable.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    // The size is the form's; the client area's top-left corner, not the
    // frame's, goes to (70, 52).
    setFixedSize(size());
    setGeometry(QRect(QPoint(70, 52), size()));
    QIcon icon;
    for (int pixels : {16, 32}) {
        icon.addPixmap(
            QPixmap::fromImage(ReadPngImage(QStringLiteral(":/ombrafot/main/winombrafot-%1.png").arg(pixels))));
    }
    setWindowIcon(icon);
    FixedWindowGuard::Install(this);

    // The form can hold only whole point sizes; the window's sizes are
    // 8.25 and 9.75 points (11 and 13 px at 96 dpi).
    setFont(DefaultFont());
    for (QLabel *label : {ui->LblNessunFiltro, ui->Label3}) {
        QFont font = DefaultFont(9.75);
        font.setUnderline(label->font().underline());
        label->setFont(font);
    }
    for (QLabel *label : {ui->Label19, ui->LblFiltroSolare, ui->lblRisultato}) {
        label->setFont(BoldFont());
    }
    ui->LblErrore->setFont(ErrorFont());
    ui->LblErrore->setForegroundRole(QPalette::Highlight);

    ui->Label19->setText(QString::fromUtf8(build::kCreditCaption));
    ui->Label19->setToolTip(QString::fromUtf8(build::kCreditTooltip));

    DrawGroupBoxFramesDirectly(this, {ui->FrameFiltro, ui->Frame6});

    phaseButtons_ = {ui->OptEclParA, ui->OptEclParB, ui->OptProt,          ui->OptCromosf,
                     ui->OptBaily,   ui->OptRing,    ui->OptCoronaInterna, ui->OptCoronaEsterna};

    PutLabelsBeneath(this);
    // Not in the filter frame: its controls are in the form in the order
    // they are read, which is also the order a screen reader walks them,
    // and its caption, the only label that touches another control, comes
    // first and so lies beneath them.
    PutLabelsBeneath(ui->Frame6);
    // Covered, it is not shown either, so that a screen reader does not
    // read it as shown; nothing on screen changes.
    ui->LblNessunFiltro->setHidden(ui->FrameFiltro->isVisibleTo(this));

    // For a screen reader: the phases under their captions, and the results
    // spoken once the user pauses.
    new AccessibleGroup(ui->Label4, {ui->OptEclParA, ui->OptEclParB});
    new AccessibleGroup(ui->Label8, {ui->OptProt, ui->OptCromosf, ui->OptBaily, ui->OptRing, ui->OptCoronaInterna,
                                     ui->OptCoronaEsterna});
    for (QWidget *label : {ui->LblNessunFiltro, ui->LblFiltroSolare, ui->LblErrore}) {
        RenewWhenShown(label);
    }
    announcer_ = new Announcer(this);
    // The filter's advice is what keeps the photographer's eyes safe: it is
    // said whenever it changes, before the time.
    announcer_->WatchAdvice(ui->LblNessunFiltro, QStringLiteral("Fotografare senza filtro"));
    announcer_->WatchAdvice(ui->LblFiltroSolare, QStringLiteral("Devi usare il filtro solare"));
    announcer_->Watch(ui->LblND, QStringLiteral("ND del filtro"));
    announcer_->Watch(ui->lblRisultato, QStringLiteral("Tempo di esposizione"), Announcer::Repeat::Confirmed);
    announcer_->WatchError(ui->LblErrore);
    for (QAbstractButton *button :
         {static_cast<QAbstractButton *>(ui->Command2), static_cast<QAbstractButton *>(ui->CmdEsci)}) {
        EnterPressesButton::Install(button);
    }

    for (QLineEdit *box : {ui->TxtISO, ui->TxtF, ui->TxtX}) {
        KeypadDecimalKey::Install(box);
    }

    connect(ui->TxtISO, &QLineEdit::textChanged, this, &FrmEclisse::TxtISO_Change);
    connect(ui->TxtF, &QLineEdit::textChanged, this, &FrmEclisse::TxtF_Change);
    connect(ui->TxtX, &QLineEdit::textChanged, this, &FrmEclisse::TxtX_Change);
    connect(ui->OptEclParA, &QAbstractButton::clicked, this, &FrmEclisse::OptEclParA_Click);
    connect(ui->OptEclParB, &QAbstractButton::clicked, this, &FrmEclisse::OptEclParB_Click);
    connect(ui->OptProt, &QAbstractButton::clicked, this, &FrmEclisse::OptProt_Click);
    connect(ui->OptCromosf, &QAbstractButton::clicked, this, &FrmEclisse::OptCromosf_Click);
    connect(ui->OptBaily, &QAbstractButton::clicked, this, &FrmEclisse::OptBaily_Click);
    connect(ui->OptRing, &QAbstractButton::clicked, this, &FrmEclisse::OptRing_Click);
    connect(ui->OptCoronaInterna, &QAbstractButton::clicked, this, &FrmEclisse::OptCoronaInterna_Click);
    connect(ui->OptCoronaEsterna, &QAbstractButton::clicked, this, &FrmEclisse::OptCoronaEsterna_Click);
    connect(ui->Command2, &QAbstractButton::clicked, this, &FrmEclisse::Command2_Click);
    connect(ui->CmdEsci, &QAbstractButton::clicked, this, &FrmEclisse::CmdEsci_Click);

    ui->TxtISO->setFocus();
    Form_Load();
    // The first results are read with the window.
    announcer_->Settle();
}

FrmEclisse::~FrmEclisse() = default;

QString FrmEclisse::ExitMessage()
{
    const QString cr = QStringLiteral("\r");
    const QString crlf = QStringLiteral("\r\n");
    return QStringLiteral("Grazie per aver utilizzato questo programma") + cr + crlf +
           QStringLiteral("Per critiche e consigli scrivete a:") + cr + crlf + QString::fromUtf8(build::kContactEmail) +
           cr + crlf + QStringLiteral("Vuoi VERAMENTE uscire?") + cr;
}

void FrmEclisse::closeEvent(QCloseEvent *event)
{
    // The program ends with this window, and the multi-filter window with it.
    if (filtersWindow_ != nullptr) {
        filtersWindow_->close();
    }
    event->accept();
}

void FrmEclisse::Form_Load()
{
    CostanteFase = LookupPhase(Phase::OptEclParA).constant;
    TestoX = ui->TxtX->text();
    if (!Check()) {
        Errore();
        return;
    }
    CalcolaTempo();
}

void FrmEclisse::TxtISO_Change()
{
    if (!Check()) {
        Errore();
        return;
    }
    CalcolaTempo();
}

void FrmEclisse::TxtF_Change()
{
    if (!Check()) {
        Errore();
        return;
    }
    CalcolaTempo();
}

void FrmEclisse::TxtX_Change()
{
    if (!Check()) {
        Errore();
        return;
    }
    CalcolaFiltroXND();
    CalcolaTempo();
}

void FrmEclisse::OptEclParA_Click() { ChoosePhase(Phase::OptEclParA); }

void FrmEclisse::OptEclParB_Click() { ChoosePhase(Phase::OptEclParB); }

void FrmEclisse::OptProt_Click() { ChoosePhase(Phase::OptProt); }

void FrmEclisse::OptCromosf_Click() { ChoosePhase(Phase::OptCromosf); }

void FrmEclisse::OptBaily_Click() { ChoosePhase(Phase::OptBaily); }

void FrmEclisse::OptRing_Click() { ChoosePhase(Phase::OptRing); }

void FrmEclisse::OptCoronaInterna_Click() { ChoosePhase(Phase::OptCoronaInterna); }

void FrmEclisse::OptCoronaEsterna_Click() { ChoosePhase(Phase::OptCoronaEsterna); }

void FrmEclisse::Command2_Click()
{
    if (filtersWindow_ == nullptr) {
        filtersWindow_ = new FrmFiltri(this);
        connect(filtersWindow_, &FrmFiltri::DataTransferred, this, &FrmEclisse::FrmFiltri_DataTransferred);
    }
    FixedWindowGuard::ShowInFront(filtersWindow_);
}

void FrmEclisse::FrmFiltri_DataTransferred(const QString &density, const QString &factor)
{
    // The density label first, then the factor box: writing a new text runs
    // TxtX_Change right here, which validates and recomputes as if the user
    // had typed it and rewrites the label; the same text raises no change
    // and the label keeps the one-decimal density.
    ui->LblND->setText(density);
    ui->TxtX->setText(factor);
    announcer_->Say(QStringLiteral("Fattore di esposizione in X, ") + ui->TxtX->text());
    announcer_->Requested();
}

void FrmEclisse::CmdEsci_Click()
{
    // The box blocks both windows. Desktops keep a box above the window it
    // belongs to, and not above that window's other children: a box of the
    // main window alone would fall behind the multi-filter window (itself the
    // main window's child) as soon as the user clicked it, and the program
    // would look frozen. While that window is on screen the box belongs to it.
    QWidget *owner = this;
    if (filtersWindow_ != nullptr && filtersWindow_->isVisible() && !filtersWindow_->isMinimized()) {
        owner = filtersWindow_;
    }
    auto *box = new QMessageBox(QMessageBox::Information, QStringLiteral("Ombrafot  v1.5"), ShownText(ExitMessage()),
                                QMessageBox::Ok | QMessageBox::Cancel, owner);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::ApplicationModal);
    FixedWindowGuard::Install(box);
    box->setTextFormat(Qt::PlainText);
    // The interface is Italian whatever the system's language.
    QAbstractButton *ok = box->button(QMessageBox::Ok);
    ok->setText(QStringLiteral("OK"));
    box->button(QMessageBox::Cancel)->setText(QStringLiteral("Annulla"));
    box->setDefaultButton(QMessageBox::Ok);
    box->setEscapeButton(QMessageBox::Cancel);
    connect(box, &QMessageBox::finished, this, [this, box, ok, owner = QPointer<QWidget>(owner)] {
        if (box->clickedButton() == ok) {
            close();
            return;
        }
#if defined(Q_OS_WASM)
        // A page has no window manager to give the window the box belonged
        // to its focus back: the keys typed next would go nowhere.
        if (owner != nullptr) {
            owner->activateWindow();
        }
#else
        Q_UNUSED(owner);
#endif
    });
#if defined(Q_OS_WASM) && !defined(QT_HAVE_EMSCRIPTEN_ASYNCIFY)
    // Qt for WebAssembly without asyncify cannot run a nested event loop:
    // exec() would show the box and never return. Shown modal, the box is
    // answered from the page's own event loop and blocks the windows all the
    // same.
    box->show();
#else
    box->exec();
#endif
}

// The phase is recorded even when the inputs are invalid, so that the
// constant, the filter frame and the warning always belong to the button the
// user sees selected; only the computation waits for valid inputs.
void FrmEclisse::ChoosePhase(Phase phase)
{
    const PhaseInfo &info = LookupPhase(phase);
    const bool valid = Check();
    CostanteFase = info.constant;
    ui->FrameFiltro->setVisible(info.usesFilter);
    ui->LblNessunFiltro->setVisible(!info.usesFilter);
    ui->LblFiltroSolare->setVisible(info.usesFilter);
    if (!valid) {
        Errore();
        return;
    }
    if (info.usesFilter) {
        CalcolaFiltroXND();
    }
    CalcolaTempo();
}

Phase FrmEclisse::CheckedPhase() const
{
    const auto checked = std::find_if(phaseButtons_.begin(), phaseButtons_.end(),
                                      [](const QRadioButton *button) { return button->isChecked(); });
    // One of the group is always selected; the form starts with the first.
    return checked == phaseButtons_.end() ? Phase::OptEclParA
                                          : static_cast<Phase>(std::distance(phaseButtons_.begin(), checked));
}

void FrmEclisse::CalcolaTempo()
{
    const QString iso = ui->TxtISO->text();
    const QString f = ui->TxtF->text();
    ui->LblErrore->hide();
    if (!LookupPhase(CheckedPhase()).usesFilter) {
        TestoX = QStringLiteral("1");
    } else if (TestoX != ui->TxtX->text()) {
        // A factor typed or transferred while another input was invalid was
        // not taken then; the time shown must belong to the factor in the box.
        CalcolaFiltroXND();
    }
    const std::optional<Exposure> exposure =
        ExposureTime(ToCore(f), ToCore(iso), ToCore(TestoX), CostanteFase, DecimalSeparator());
    if (!exposure) {
        // Every box passed its check, and the time is still out of reach
        // (too short to be held in single precision).
        announcer_->SetError(
            QStringLiteral("Errore, con questi valori il tempo di esposizione non si pu\u00f2 calcolare"), Entries());
        Errore();
        return;
    }
    TempoEsposizione = exposure->time;
    ui->lblRisultato->setText(FromCore(exposure->text));
    announcer_->Changed();
}

void FrmEclisse::CalcolaFiltroXND()
{
    TestoX = ui->TxtX->text();
    const std::optional<std::string> density = FactorDensityText(ToCore(TestoX), DecimalSeparator());
    if (density) {
        ui->LblND->setText(FromCore(*density));
    }
}

void FrmEclisse::Errore()
{
    ui->LblErrore->show();
    ui->lblRisultato->setText(QString());
    announcer_->Changed();
}

bool FrmEclisse::Check()
{
    const std::string iso = ToCore(ui->TxtISO->text());
    // A second separator in the ISO shows the error at once, whatever else
    // is wrong.
    if (!CheckVirgolePuntiTxtISO(iso)) {
        ui->LblErrore->show();
    }
    const bool valid = ombrafot::Check(ToCore(ui->TxtF->text()), iso, ToCore(ui->TxtX->text()), DecimalSeparator());
    TellWrongBoxes();
    return valid;
}

QString FrmEclisse::Entries() const
{
    return QStringList{ui->TxtISO->text(), ui->TxtF->text(), ui->TxtX->text()}.join(QLatin1Char('\n'));
}

// The same checks as Check(), one box at a time, in the order of the form:
// each wrong box is named with what it accepts, for the screen reader.
void FrmEclisse::TellWrongBoxes()
{
    const char separator = DecimalSeparator();
    const std::string iso = ToCore(ui->TxtISO->text());
    const bool isoValid = CheckISO(iso, separator) && CheckVirgolePuntiTxtISO(iso);
    const bool fValid = CheckF(ToCore(ui->TxtF->text()), separator);
    const bool xValid = CheckX(ToCore(ui->TxtX->text()), separator);
    const QString isoAccepts = QStringLiteral("da 10 a 10000");
    const QString fAccepts = QStringLiteral("maggiore di 0 e fino a 200");
    const QString xAccepts = QStringLiteral("da 1 a 1000000000");
    SetInvalidEntry(ui->TxtISO, isoValid ? QString() : isoAccepts);
    SetInvalidEntry(ui->TxtF, fValid ? QString() : fAccepts);
    SetInvalidEntry(ui->TxtX, xValid ? QString() : xAccepts);
    QStringList wrong;
    if (!isoValid) {
        wrong << QStringLiteral("ISO ") + isoAccepts;
    }
    if (!fValid) {
        wrong << QStringLiteral("F ") + fAccepts;
    }
    if (!xValid) {
        wrong << QStringLiteral("fattore di esposizione in X ") + xAccepts;
    }
    announcer_->SetError(wrong.isEmpty() ? QString() : QStringLiteral("Errore, ") + wrong.join(QStringLiteral(". ")),
                         Entries());
}

}  // namespace ombrafot
