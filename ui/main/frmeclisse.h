#pragma once

// The main window: the exposure-time calculator the program opens with.
//
// Every change the user makes (a keystroke in one of the three boxes, a phase
// chosen) is checked at once and either recomputes the exposure time or puts
// the window into its error state. Between events the window keeps the phase
// constant in force, the factor text the formula uses and the last time.

#include <QPointer>
#include <QString>
#include <QWidget>

#include "frmfiltri.h"
#include "phases.h"
#include "ui_frmeclisse.h"

class QCloseEvent;

namespace ombrafot {

class FrmEclisse : public QWidget {
    Q_OBJECT

public:
    explicit FrmEclisse(QWidget *parent = nullptr);

    // The exit question exactly as it is built, with its CR and CR LF breaks.
    static QString MessaggioUscita();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void Form_Load();
    void TxtISO_Change();
    void TxtF_Change();
    void TxtX_Change();
    void OptEclParA_Click();
    void OptEclParB_Click();
    void OptProt_Click();
    void OptCromosf_Click();
    void OptBaily_Click();
    void OptRing_Click();
    void OptCoronaInterna_Click();
    void OptCoronaEsterna_Click();
    void Command2_Click();
    void FrmFiltri_DatiTrasferiti(const QString &densita, const QString &fattore);
    void CmdEsci_Click();

    void ScegliFase(Phase phase);
    bool FaseParziale() const;
    void CalcolaTempo();
    void CalcolaFiltroXND();
    void Errore();
    bool Check();

    Ui::FrmEclisse ui;

    double CostanteFase = 0;
    QString TestoX;
    float TempoEsposizione = 0;

    // Created on first use; its close box destroys it, its buttons hide it.
    QPointer<FrmFiltri> frmFiltri;
};

}  // namespace ombrafot
