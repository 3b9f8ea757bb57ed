/*
 * Keeps the child frames of a multiple-document area inside its viewport by clamping their
 * geometry through DansZone. The object filters the viewport, so that it can recheck every child
 * when the area is resized. It also filters each frame passed to Surveille, so that it can recheck
 * that frame after it is shown, moved, resized or changes state. The per-frame recheck is deferred
 * by a zero-delay timer, and it runs only if the frame still exists.
 */
#include "mainwindow/GardeZoneMdi.h"

#include "util/PlacementFenetres.h"

#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTimer>

namespace morvix::ui {

GardeZoneMdi::GardeZoneMdi(QMdiArea *zone) : QObject(zone), m_zone(zone) {
    zone->viewport()->installEventFilter(this);
}

void GardeZoneMdi::Surveille(QMdiSubWindow *cadre) { cadre->installEventFilter(this); }

void GardeZoneMdi::Replace(QMdiSubWindow *cadre) const {
    if (cadre == nullptr || cadre->isMaximized() || cadre->isMinimized() || !cadre->isVisible()) {
        return;
    }
    const QSize zone = m_zone->viewport()->size();
    const QRect g = cadre->geometry();
    const RectFenetre r =
        DansZone({g.x(), g.y(), g.width(), g.height()}, zone.width(), zone.height());
    const QRect dedans(r.x, r.y, r.l, r.h);
    // Writing only when DansZone changed the rectangle leaves a window that is already inside
    // untouched.
    if (dedans != g) {
        cadre->setGeometry(dedans);
    }
}

bool GardeZoneMdi::eventFilter(QObject *objet, QEvent *event) {
    const QEvent::Type t = event->type();
    if (objet == m_zone->viewport()) {
        if (t == QEvent::Resize) {
            for (QMdiSubWindow *c : m_zone->subWindowList()) {
                Replace(c);
            }
        }
        return false;
    }
    if (t == QEvent::Show || t == QEvent::WindowStateChange || t == QEvent::Move ||
        t == QEvent::Resize) {
        // Once the change is done (a restore sets the geometry after the state).
        QPointer<QMdiSubWindow> cadre(qobject_cast<QMdiSubWindow *>(objet));
        QTimer::singleShot(0, this, [this, cadre] {
            if (cadre) {
                Replace(cadre);
            }
        });
    }
    return false;
}

} // namespace morvix::ui
