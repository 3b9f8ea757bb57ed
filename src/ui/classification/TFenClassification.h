// The classification window: the dendrogram of a classification's result with its classes'
// colours, percentages and top forms; a click on a class shows its profile and its typical
// segments in two lists (exported as TSV or CSV); the picture saved as SVG or PNG; the
// tables and the picture added to the report; "Ouvrir la base des classes" opens the base
// that the classification wrote beside the base.
#pragma once

#include "classification/BaseClasses.h"
#include "classification/Classification.h"
#include "classification/DispositionDendrogramme.h"

#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class QPushButton;
class QTabWidget;
class QTableView;

namespace morvix {
class charg1;
class Rapport;
} // namespace morvix

namespace morvix::ui {

class ModeleProfil;
class ModeleSegmentsTypes;
class VueClassification;

class TFenClassification : public QWidget {
    Q_OBJECT
  public:
    // `rapport` gives the current report (null when none); `ouvreBase` opens a base by the
    // path of its .par. The first class is shown.
    TFenClassification(const charg1 &base, std::shared_ptr<const ResultatClassification> r,
                       ResultatBaseClasses baseClasses, std::function<Rapport *()> rapport,
                       std::function<void(const QString &)> ouvreBase, QWidget *parent = nullptr);
    ~TFenClassification() override;

    // Shows class k's profile and typical segments, and outlines it.
    void MontreClasse(int32_t k);
    // Writes the page of the tables and the picture into the report.
    void AjouteAuRapport();
    // Opens the base of the classes, or says why it is missing.
    void BtnOuvrirBaseClick();

    const ResultatClassification &Resultat() const { return *m_resultat; }
    VueClassification *Vue() const { return m_vue; }
    QTableView *ListeProfil() const { return m_profil; }
    QTableView *ListeSegments() const { return m_segments; }
    QTabWidget *Onglets() const { return m_onglets; }
    QPushButton *BtnOuvrirBase() const { return m_btnOuvrirBase; }
    QLabel *Resume() const { return m_resume; }

  protected:
    bool event(QEvent *event) override;

  private:
    const charg1 &m_base;
    std::shared_ptr<const ResultatClassification> m_resultat;
    DispositionDendrogramme m_disposition;
    ResultatBaseClasses m_baseClasses;
    std::function<Rapport *()> m_rapport;
    std::function<void(const QString &)> m_ouvreBase;
    ModeleProfil *m_modeleProfil;
    ModeleSegmentsTypes *m_modeleSegments;
    QLabel *m_resume;
    QPushButton *m_btnOuvrirBase;
    VueClassification *m_vue;
    QTabWidget *m_onglets;
    QTableView *m_profil;
    QTableView *m_segments;
    QLabel *m_classe;
};

} // namespace morvix::ui
