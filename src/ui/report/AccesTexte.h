// What a screen reader gets from the text window's view: the text lines at least partly on
// screen (a long line, shown in pieces, counts each piece as a line), the first as the
// value, the mouse selection and its end as the caret.
#pragma once

#include "AccesLignes.h"
#include "report/VueTexte.h"

namespace morvix::ui {

class AccesTexte : public AccesLignes {
  public:
    explicit AccesTexte(VueTexte *vue);

    // Makes screen readers get this interface for every text view (once).
    static void Installe();

  protected:
    int32_t premiereLigne() const override;
    int32_t nbLignes() const override;
    QString texteLigne(int32_t ligne) const override;
    Place debutSelection() const override;
    Place finSelection() const override;
    void selectionne(Place debut, Place fin) override;
    QRect rectCaractere(Place p) const override;
    Place placeEn(const QPoint &point) const override;

  private:
    VueTexte *vue() const;
};

} // namespace morvix::ui
