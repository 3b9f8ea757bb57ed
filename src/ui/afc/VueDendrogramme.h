// The dendrogram of a clustering: one row per part with its name, the merges at their
// heights to scale along the horizontal axis, and a vertical cut line that the mouse or the
// keyboard moves; branches and names below the cut take their class's colour. The layout
// and the classes come from the core (afc/Dendrogramme.h).
#pragma once

#include "ExportImage.h"
#include "afc/Dendrogramme.h"

#include <QString>
#include <QWidget>

#include <vector>

namespace morvix::ui {

class VueDendrogramme : public QWidget {
    Q_OBJECT
  public:
    // `noms` holds the name of each part identifier.
    VueDendrogramme(const Dendrogramme &dendrogramme, std::vector<QString> noms,
                    QWidget *parent = nullptr);

    double Coupe() const { return m_coupe; }
    void SetCoupe(double hauteur);
    // The class of each leaf (by rank) at the current cut.
    const std::vector<int32_t> &Classes() const { return m_classes; }
    int32_t NbClasses() const;

    // Pixel of a height on the horizontal axis, and back.
    double PixelHauteur(double h) const;
    double HauteurPixel(double x) const;
    // Vertical centre of the row of leaf rank k.
    double PixelFeuille(double k) const;

    void Dessine(QPainter &p) const;
    DessinExport Dessin();
    QSize sizeHint() const override;

  Q_SIGNALS:
    void CoupeChangee(double hauteur);

  protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool event(QEvent *event) override;

  private:
    int hauteurLigne() const;
    int largeurNoms() const;
    int bas() const;

    const Dendrogramme &m_dendro;
    std::vector<QString> m_noms;
    double m_coupe = 0;
    std::vector<int32_t> m_classes, m_classesNoeuds;
};

} // namespace morvix::ui
