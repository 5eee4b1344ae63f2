#pragma once

// The multi-filter window: combines two to eight stacked filters, each given
// as an exposure factor (X) or a neutral density (ND), and hands the result
// over as two texts for whichever window asked for it.

#include <QDialog>

#include <array>
#include <cstdint>
#include <string>

#include "filters.h"
#include "ui_frmfiltri.h"

class QButtonGroup;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QString;
class QRadioButton;

namespace ombrafot {

class FrmFiltri : public QDialog {
    Q_OBJECT

public:
    // The window is built and loaded here, before it is first shown.
    explicit FrmFiltri(QWidget *parent = nullptr);

signals:
    // The transfer: the combined density and factor, each truncated to one
    // decimal. Emitted while the window is still shown; it hides once every
    // receiver has returned, so a receiver that writes a box runs that box's
    // change handler inside the transfer.
    void DatiTrasferiti(const QString &densita, const QString &fattore);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    static constexpr int kFiltri = 8;

    void Form_Load();
    void ScrNumFiltri_Change();
    void CmdCalcolaFiltro_Click();
    void CmdTrasferisci_Click();
    void CmdEsci_Click();

    void MostraFrame();
    bool CheckFi();
    void CalcolaFiltro();

    // Reads the entries and kinds of the filters in use into the arrays,
    // the entries' texts kept alive in testi; returns how many were read.
    int LeggiFiltri(std::array<std::string, kFiltri> &testi, std::array<FilterEntry, kFiltri> &filtri) const;

    Ui::FrmFiltri ui;

    std::array<QGroupBox *, kFiltri> Frame1{};
    std::array<QLineEdit *, kFiltri> TxtFi{};
    std::array<QRadioButton *, kFiltri> OptFX{};
    std::array<QRadioButton *, kFiltri> OptFND{};
    std::array<QButtonGroup *, kFiltri> GruppoFiltro{};

    std::int16_t NumFiltri = 0;
    float ProdottoX = 0.0F;
    float NDTotale = 0.0F;
};

}  // namespace ombrafot
