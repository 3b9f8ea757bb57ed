// The parameter dialog of the classification: segment length, number of classes, the
// segments an active form must lie in, the minimum size on each side of a split, the key of
// the text unit (none by default) and, when asked, the categories of the active forms (the
// others supplementary; a lemmatised base takes its lemmas' categories).
#pragma once

#include "classification/Classification.h"
#include "lemmes/Lemmes.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QSpinBox;

namespace morvix {
class charg1;
}

namespace morvix::ui {

class TFenParamClassification : public QDialog {
    Q_OBJECT
  public:
    explicit TFenParamClassification(const charg1 &base, QWidget *parent = nullptr);

    // The options chosen (without progress nor cancellation).
    OptionsClassification Options() const;
    // Shows `o`'s values (a key not in the base leaves "<Aucune>").
    void MontreOptions(const OptionsClassification &o);
    // The categories of the active forms; empty when every form is active.
    std::vector<Categorie> Categories() const;
    void MontreCategories(const std::vector<Categorie> &categories);

    QSpinBox *SpinLongueur() const { return m_longueur; }
    QSpinBox *SpinClasses() const { return m_classes; }
    QSpinBox *SpinMinSegments() const { return m_minSegments; }
    QSpinBox *SpinTailleMin() const { return m_tailleMin; }
    QComboBox *ComboUnite() const { return m_unite; }
    QGroupBox *GroupeCategories() const { return m_groupeCategories; }
    QCheckBox *CaseCategorie(Categorie c) const { return m_categories[static_cast<size_t>(c)]; }

  private:
    QSpinBox *m_longueur;
    QSpinBox *m_classes;
    QSpinBox *m_minSegments;
    QSpinBox *m_tailleMin;
    QComboBox *m_unite;
    QGroupBox *m_groupeCategories;
    std::vector<QCheckBox *> m_categories; // by category
};

} // namespace morvix::ui
