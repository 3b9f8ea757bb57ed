// What a screen reader gets from the concordance view: the lines wholly on screen, the
// current line (the first one shown, which the arrow keys move) as the value.
#pragma once

#include "AccesLignes.h"
#include "concordance/VueConcordance.h"

namespace morvix::ui {

class AccesConcordance : public AccesLignes {
  public:
    explicit AccesConcordance(VueConcordance *vue);

    // Makes screen readers get this interface for every concordance view (once).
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
    VueConcordance *vue() const;
};

} // namespace morvix::ui
