/*
 * Wraps a chart view so that its picture and its series can be exported from a context menu, its
 * tooltips come from an optional callback, and two optional callbacks decide drag-and-drop. The
 * constructor builds both export actions once. Dessin supplies the size and the painting used by
 * the picture export and by Copie.
 */
#include "VueGraphique.h"

#include "ExportDonnees.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGraphicsLayout>
#include <QHelpEvent>
#include <QMenu>
#include <QPainter>
#include <QToolTip>

namespace morvix::ui {

VueGraphique::VueGraphique(QChart *graphique, const QString &nom, QWidget *parent)
    : QChartView(graphique, parent) {
    setRenderHint(QPainter::Antialiasing);
    // The chart's colour reaches the edges of the window.
    graphique->setBackgroundRoundness(0);
    graphique->setMargins(QMargins(6, 6, 6, 6));
    graphique->layout()->setContentsMargins(0, 0, 0, 0);
    setAcceptDrops(true);
    m_actionImage = ActionExportImage(this, Dessin(), nom);
    QString nomDonnees = nom;
    // The data file drops only the last extension: "carte.svg" gives "carte.csv". A dot at
    // position 0 is kept, so ".svg" gives ".svg.csv".
    const qsizetype point = nomDonnees.lastIndexOf(QLatin1Char('.'));
    if (point > 0) {
        nomDonnees.truncate(point);
    }
    m_actionDonnees = ActionExportDonnees(
        this, [this] { return DonneesGraphique(*chart()); }, nomDonnees + QStringLiteral(".csv"));
}

DessinExport VueGraphique::Dessin() {
    return {[this] { return viewport()->size(); },
            [this](QPainter &p) {
                // A view never shown (a hidden page) has not sized its chart yet.
                if (chart()->size() != QSizeF(size())) {
                    // Resizing the chart to the widget and matching the scene rect lets the render
                    // below cover the whole chart, even for a view that was never shown.
                    chart()->resize(size());
                    setSceneRect(chart()->geometry());
                }
                // Series added or changed since the last event loop are laid out first.
                QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
                // Delivers every event still posted to the scene, so pending updates are applied
                // before rendering.
                QCoreApplication::sendPostedEvents(scene(), 0);
                const QRect source = viewport()->rect();
                render(&p, QRectF(QPointF(0, 0), QSizeF(source.size())), source);
            }};
}

bool VueGraphique::viewportEvent(QEvent *event) {
    if (event->type() == QEvent::ToolTip && infobulle) {
        auto *aide = static_cast<QHelpEvent *>(event);
        // The help position is in viewport coordinates; it goes through scene coordinates into the
        // chart's own, which is what `infobulle` receives.
        const QString texte = infobulle(chart()->mapFromScene(mapToScene(aide->pos())));
        if (texte.isEmpty()) {
            QToolTip::hideText();
        } else {
            QToolTip::showText(aide->globalPos(), texte, viewport());
        }
        // Consumed in both cases, so the base view does not process this tooltip event.
        return true;
    }
    return QChartView::viewportEvent(event);
}

void VueGraphique::contextMenuEvent(QContextMenuEvent *event) {
    QMenu menu(this);
    menu.addAction(m_actionImage);
    menu.addAction(m_actionDonnees);
    menu.exec(event->globalPos());
}

void VueGraphique::dragEnterEvent(QDragEnterEvent *event) {
    // Without `accepte`, every drag is ignored.
    if (accepte && accepte(event->mimeData())) {
        event->acceptProposedAction();
    } else {
        event->ignore();
    }
}

void VueGraphique::dragMoveEvent(QDragMoveEvent *event) {
    if (accepte && accepte(event->mimeData())) {
        event->acceptProposedAction();
    } else {
        event->ignore();
    }
}

void VueGraphique::dropEvent(QDropEvent *event) {
    // Both callbacks are required: with `accepte` but no `depose`, the drop is refused.
    if (accepte && accepte(event->mimeData()) && depose) {
        depose(event->mimeData());
        event->acceptProposedAction();
    } else {
        event->ignore();
    }
}

} // namespace morvix::ui
