// The parameter dialog of the classification: segment length, number of classes, the
// segments an active form must lie in, the minimum size on each side of a split, and the key
// of the text unit (none by default).
#pragma once

#include "classification/Classification.h"

#include <QDialog>

class QComboBox;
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

    QSpinBox *SpinLongueur() const { return m_longueur; }
    QSpinBox *SpinClasses() const { return m_classes; }
    QSpinBox *SpinMinSegments() const { return m_minSegments; }
    QSpinBox *SpinTailleMin() const { return m_tailleMin; }
    QComboBox *ComboUnite() const { return m_unite; }

  private:
    QSpinBox *m_longueur;
    QSpinBox *m_classes;
    QSpinBox *m_minSegments;
    QSpinBox *m_tailleMin;
    QComboBox *m_unite;
};

} // namespace morvix::ui
