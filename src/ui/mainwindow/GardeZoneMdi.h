// Keeps the child windows of a multiple-document area wholly inside it: a child shown,
// restored or moved past an edge, or left outside when the area shrinks, is brought back
// (core util/PlacementFenetres.h). Activating a window never moves it: only a window that
// lies partly outside is placed.
#pragma once

#include <QObject>

class QMdiArea;
class QMdiSubWindow;

namespace morvix::ui {

class GardeZoneMdi : public QObject {
    Q_OBJECT
  public:
    explicit GardeZoneMdi(QMdiArea *zone);
    // Watches `cadre` from now on.
    void Surveille(QMdiSubWindow *cadre);
    // Brings `cadre` inside the area now (nothing for a maximised or minimised window).
    void Replace(QMdiSubWindow *cadre) const;

  protected:
    bool eventFilter(QObject *objet, QEvent *event) override;

  private:
    QMdiArea *m_zone;
};

} // namespace morvix::ui
