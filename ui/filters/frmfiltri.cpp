// SPDX-License-Identifier: MIT
#include "frmfiltri.h"
#include "ui_frmfiltri.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QRadioButton>
#include <QScrollBar>
#include <QStringList>

#include <algorithm>
#include <span>
#include <string>

#include "accessibility.h"
#include "announcer.h"
#include "appfonts.h"
#include "buildsettings.h"
#include "coretext.h"
#include "fixedwindowguard.h"
#include "filters.h"
#include "keypaddecimalkey.h"
#include "validation.h"

namespace ombrafot {

namespace {

// A fixed border that cannot be resized or maximized, with the control menu,
// the minimize button and the close button.
constexpr Qt::WindowFlags kWindowFlags = Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                         Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint;

// The client area's place on the screen; its size is the form's.
constexpr QPoint kClientAreaPlace(123, 118);

}  // namespace

FrmFiltri::FrmFiltri(QWidget *parent) : QDialog(parent, kWindowFlags), ui(std::make_unique<Ui::FrmFiltri>())
{
    ui->setupUi(this);
    // The close box destroys the window, so the next opening starts afresh;
    // "Chiudi" and the transfer only hide it.
    setAttribute(Qt::WA_DeleteOnClose);
    setFont(DefaultFont());
    setGeometry(QRect(kClientAreaPlace, size()));
    setFixedSize(size());
    FixedWindowGuard::Install(this);

    QIcon icon;
    icon.addFile(QStringLiteral(":/ombrafot/filters/frmfiltri-16.png"), QSize(16, 16));
    icon.addFile(QStringLiteral(":/ombrafot/filters/frmfiltri-32.png"), QSize(32, 32));
    setWindowIcon(icon);

    Frame1 = {ui->Frame1_0, ui->Frame1_1, ui->Frame1_2, ui->Frame1_3,
              ui->Frame1_4, ui->Frame1_5, ui->Frame1_6, ui->Frame1_7};
    TxtFi = {ui->TxtFi_0, ui->TxtFi_1, ui->TxtFi_2, ui->TxtFi_3, ui->TxtFi_4, ui->TxtFi_5, ui->TxtFi_6, ui->TxtFi_7};
    for (QLineEdit *box : TxtFi) {
        KeypadDecimalKey::Install(box);
    }
    OptFX = {ui->OptFX_0, ui->OptFX_1, ui->OptFX_2, ui->OptFX_3, ui->OptFX_4, ui->OptFX_5, ui->OptFX_6, ui->OptFX_7};
    OptFND = {ui->OptFND_0, ui->OptFND_1, ui->OptFND_2, ui->OptFND_3,
              ui->OptFND_4, ui->OptFND_5, ui->OptFND_6, ui->OptFND_7};

    // The label is narrower here than in the main window: the stand-ins for
    // Book Antiqua overrun it by two pixels at the slant of the last "!", so
    // the letters move a third of a pixel closer.
    QFont errorFont = ErrorFont();
    errorFont.setLetterSpacing(QFont::AbsoluteSpacing, -0.35);
    ui->LblErrore->setFont(errorFont);
    ui->LblErrore->setForegroundRole(QPalette::Highlight);
    ui->LblErrore->hide();

    ui->Label19->setFont(BoldFont());
    ui->Label19->setText(QString::fromUtf8(build::kCreditCaption));
    ui->Label19->setToolTip(QString::fromUtf8(build::kCreditTooltip));

    for (int i = 2; i < kFilterCount; ++i) {
        Frame1[i]->hide();
    }

    for (int i = 0; i < kFilterCount; ++i) {
        // An exclusive group of its own per frame: auto-exclusivity alone lets
        // a click on the selected button of a child window clear it. The
        // group is also what keeps the arrow keys and the tab stop of the
        // option buttons inside the frame.
        kindGroups_[i] = new QButtonGroup(Frame1[i]);
        kindGroups_[i]->addButton(OptFX[i]);
        kindGroups_[i]->addButton(OptFND[i]);
    }

    // For a screen reader: the results once asked for, the frames in use.
    RenewWhenShown(ui->LblErrore);
    announcer_ = new Announcer(this);
    announcer_->Watch(ui->LblXFiltri, QStringLiteral("Fattore di esposizione"));
    announcer_->Watch(ui->LblNDFiltri, QStringLiteral("Fattore ND"));
    announcer_->WatchError(ui->LblErrore);

    // A box marked wrong is mended as soon as its entry or its kind is.
    for (int i = 0; i < kFilterCount; ++i) {
        connect(TxtFi[i], &QLineEdit::textChanged, this, [this, i] { MendMark(i); });
        connect(kindGroups_[i], &QButtonGroup::buttonToggled, this, [this, i] { MendMark(i); });
    }

    connect(ui->ScrNumFiltri, &QScrollBar::valueChanged, this, &FrmFiltri::ScrNumFiltri_Change);
    connect(ui->CmdCalcolaFiltro, &QPushButton::clicked, this, &FrmFiltri::CmdCalcolaFiltro_Click);
    connect(ui->CmdTrasferisci, &QPushButton::clicked, this, &FrmFiltri::CmdTrasferisci_Click);
    connect(ui->CmdEsci, &QPushButton::clicked, this, &FrmFiltri::CmdEsci_Click);

    Form_Load();
    // The first results are read with the window.
    announcer_->Settle();
    TxtFi[0]->setFocus();
}

FrmFiltri::~FrmFiltri() = default;

void FrmFiltri::keyPressEvent(QKeyEvent *event)
{
    // The window has no cancel button: Escape neither presses nor closes
    // anything.
    if (event->matches(QKeySequence::Cancel)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void FrmFiltri::Form_Load()
{
    NumFiltri = 2;
    ui->LblErrore->hide();
    MostraFrame();
    if (CheckFi()) {
        CalcolaFiltro();
    } else {
        ui->LblErrore->show();
    }
    TellWrongFilter();
}

void FrmFiltri::ScrNumFiltri_Change()
{
    NumFiltri = static_cast<std::int16_t>(ui->ScrNumFiltri->value());
    MostraFrame();
    // "fino al secondo filtro", "fino all'ottavo filtro".
    const QString last = Frame1[NumFiltri - 1]->title().toLower();
    const bool vowel = !last.isEmpty() && QStringLiteral("aeiou").contains(last.front());
    announcer_->Say(QStringLiteral("Filtri in uso %1, fino %2%3")
                        .arg(NumFiltri)
                        .arg(vowel ? QStringLiteral("all'") : QStringLiteral("al "), last));
}

void FrmFiltri::CmdCalcolaFiltro_Click()
{
    MostraFrame();
    if (CheckFi()) {
        CalcolaFiltro();
    } else {
        ui->LblErrore->show();
    }
    TellWrongFilter();
    announcer_->Requested();
}

// The first filter in use whose entry its kind does not accept, named with
// what it accepts, as the check stops there; every wrong box in use is
// marked.
void FrmFiltri::TellWrongFilter()
{
    std::array<std::string, kFilterCount> texts;
    std::array<FilterEntry, kFilterCount> filters{};
    const int n = ReadFilters(texts, filters);
    QString first;
    QStringList entries;
    for (int i = 0; i < kFilterCount; ++i) {
        const QString accepts =
            i < n && !ombrafot::CheckFilter(filters[i], DecimalSeparator()) ? Accepts(filters[i].kind) : QString();
        SetInvalidEntry(TxtFi[i], accepts);
        if (!accepts.isEmpty() && first.isEmpty()) {
            first = QStringLiteral("Errore, %1 %2").arg(Frame1[i]->title().toLower(), accepts);
        }
        entries << TxtFi[i]->text() + (OptFX[i]->isChecked() ? QStringLiteral(" X") : QStringLiteral(" ND"));
    }
    if (first.isEmpty()) {
        // Every entry passed: the combined factor is what failed.
        first = QStringLiteral("Errore, il fattore complessivo dei filtri \u00e8 troppo grande");
    }
    announcer_->SetError(first, entries.join(QLatin1Char('\n')));
}

QString FrmFiltri::Accepts(FilterKind kind)
{
    const QString limit = kind == FilterKind::ND
                              ? QStringLiteral("6") + QLatin1Char(DecimalSeparator()) + QStringLiteral("1")
                              : QStringLiteral("1000000");
    return kind == FilterKind::ND ? QStringLiteral("in ND da 0 a %1").arg(limit)
                                  : QStringLiteral("in X da 1 a %1").arg(limit);
}

void FrmFiltri::MendMark(int index)
{
    if (!IsInvalidEntry(TxtFi[index])) {
        return;
    }
    FilterKind kind = FilterKind::None;
    if (OptFX[index]->isChecked()) {
        kind = FilterKind::X;
    } else if (OptFND[index]->isChecked()) {
        kind = FilterKind::ND;
    }
    const std::string text = ToCore(TxtFi[index]->text());
    if (ombrafot::CheckFilter(FilterEntry{text, kind}, DecimalSeparator())) {
        SetInvalidEntry(TxtFi[index], QString());
    }
}

void FrmFiltri::CmdTrasferisci_Click()
{
    // The last successful computation is handed over as it stands: entries
    // edited since then are neither checked nor read.
    const TransferTexts texts = TransferValues(ProdottoX, NDTotale, DecimalSeparator());
    emit DataTransferred(FromCore(texts.densityText), FromCore(texts.factorText));
    hide();
}

void FrmFiltri::CmdEsci_Click() { hide(); }

void FrmFiltri::MostraFrame()
{
    NumFiltri = static_cast<std::int16_t>(ui->ScrNumFiltri->value());
    // The first two frames are always in use.
    for (int k = 2; k < kFilterCount; ++k) {
        Frame1[k]->setVisible(k < NumFiltri);
    }
}

bool FrmFiltri::CheckFi()
{
    std::array<std::string, kFilterCount> texts;
    std::array<FilterEntry, kFilterCount> filters{};
    const int n = ReadFilters(texts, filters);
    return ombrafot::CheckFi(std::span<const FilterEntry>(filters.data(), n), DecimalSeparator());
}

void FrmFiltri::CalcolaFiltro()
{
    std::array<std::string, kFilterCount> texts;
    std::array<FilterEntry, kFilterCount> filters{};
    const int n = ReadFilters(texts, filters);
    const auto combination = CombineFilters(std::span<const FilterEntry>(filters.data(), n), DecimalSeparator());
    if (!combination) {
        // The combined factor left the single range: the previous results
        // stay, as after an invalid entry.
        ui->LblErrore->show();
        return;
    }
    ProdottoX = combination->factor;
    NDTotale = combination->density;
    ui->LblXFiltri->setText(FromCore(combination->factorText));
    ui->LblNDFiltri->setText(FromCore(combination->densityText));
    ui->LblErrore->hide();
}

int FrmFiltri::ReadFilters(std::array<std::string, kFilterCount> &texts,
                           std::array<FilterEntry, kFilterCount> &filters) const
{
    const int n = std::clamp<int>(NumFiltri, 0, kFilterCount);
    for (int i = 0; i < n; ++i) {
        texts[i] = ToCore(TxtFi[i]->text());
        FilterKind kind = FilterKind::None;
        if (OptFX[i]->isChecked()) {
            kind = FilterKind::X;
        } else if (OptFND[i]->isChecked()) {
            kind = FilterKind::ND;
        }
        filters[i] = FilterEntry{texts[i], kind};
    }
    return n;
}

}  // namespace ombrafot
