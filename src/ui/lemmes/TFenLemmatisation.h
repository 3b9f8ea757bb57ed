// The dialog of "Lemmatiser la base...": the language of the dictionary and the categories
// kept as forms (none ticked: every occurrence of a form).
#pragma once

#include "lemmes/Lemmes.h"

#include <QDialog>

#include <vector>

class QComboBox;
class QListWidget;
class QLabel;

namespace morvix::ui {

class TFenLemmatisation : public QDialog {
    Q_OBJECT
  public:
    explicit TFenLemmatisation(QWidget *parent = nullptr);

    QComboBox *LstLangue() const { return m_langue; }
    QListWidget *ListCategories() const { return m_categories; }
    Langue LangueChoisie() const;
    // The categories ticked, in the list's order; empty for every category or for English.
    std::vector<Categorie> Categories() const;
    void SetCategories(const std::vector<Categorie> &categories);

  private:
    void LangueChange();

    QComboBox *m_langue;
    QListWidget *m_categories;
    QLabel *m_note;
};

} // namespace morvix::ui
