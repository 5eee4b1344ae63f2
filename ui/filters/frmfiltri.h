#pragma once

// The multi-filter window: combines two to eight stacked filters, each given
// as an exposure factor (X) or a neutral density (ND), and hands the result
// to the main window's factor box.

#include <QDialog>
#include <QPointer>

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
class QRadioButton;

namespace ombrafot {

class FrmFiltri : public QDialog {
    Q_OBJECT

public:
    // The transfer writes into the main window's density label and factor
    // box; the window is built and loaded here, before it is first shown.
    FrmFiltri(QLabel *lblNDPrincipale, QLineEdit *txtXPrincipale, QWidget *parent);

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

    QPointer<QLabel> lblNDPrincipale;
    QPointer<QLineEdit> txtXPrincipale;

    std::int16_t NumFiltri = 0;
    float ProdottoX = 0.0F;
    float NDTotale = 0.0F;
};

}  // namespace ombrafot
