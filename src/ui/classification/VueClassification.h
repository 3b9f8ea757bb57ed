// The picture of a classification: the dendrogram drawn top-down, each class's branch and
// box in its colour with its percentage, and under each box its top forms in decreasing
// size. A click or the arrow keys choose a class; the context menu saves the picture. The
// same drawing serves the screen, the SVG/PNG files and the report image.
#pragma once

#include "ExportImage.h"
#include "classification/DispositionDendrogramme.h"

#include <QWidget>

#include <functional>

class QAction;

namespace morvix {
class charg1;
}

namespace morvix::ui {

// Draws the layout on `taille` (white background), the chosen class (0: none) outlined.
void DessineDendrogramme(QPainter &p, QSize taille, const DispositionDendrogramme &d,
                         const charg1 &base, int32_t classeChoisie);
// The class whose column holds x in a drawing of width `largeur`, 0 when none.
int32_t ClasseEnX(const DispositionDendrogramme &d, int largeur, double x);

class VueClassification : public QWidget {
    Q_OBJECT
  public:
    // `disposition` must outlive the view.
    VueClassification(const charg1 &base, const DispositionDendrogramme &disposition,
                      QWidget *parent = nullptr);

    int32_t ClasseChoisie() const { return m_classe; }
    void ChoisitClasse(int32_t k);
    // The drawing at the view's size, for the files and the report.
    DessinExport Dessin() const;
    QAction *ActionImage() const { return m_actionImage; }

    // Called when the chosen class changes.
    std::function<void(int32_t)> classeChangee;

    QSize sizeHint() const override { return {720, 420}; }

  protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

  private:
    const charg1 &m_base;
    const DispositionDendrogramme &m_disposition;
    int32_t m_classe = 0;
    QAction *m_actionImage;
};

} // namespace morvix::ui
