/*
 * Shows sixteen checkable buttons, which RectCase places in two columns of eight rows. `choisit`
 * is the one path from a click, on a button or between buttons, to SetIndexAvant and the
 * CouleurChoisie signal. SetIndexAvant alone re-checks the buttons but emits nothing.
 */
#include "GrilleCouleurs.h"

#include "Texte.h"
#include "Traduction.h"

#include <QMouseEvent>
#include <QToolButton>

namespace morvix::ui {

// Any index outside 0 to 15 gives an empty name; the order follows kCouleursGrille.
QString NomCouleurGrille(int index) {
    switch (index) {
    case 0:
        return Tr("noir");
    case 1:
        return Tr("bordeaux");
    case 2:
        return Tr("vert");
    case 3:
        return Tr("olive");
    case 4:
        return Tr("bleu marine");
    case 5:
        return Tr("violet");
    case 6:
        return Tr("sarcelle");
    case 7:
        return Tr("gris");
    case 8:
        return Tr("argent");
    case 9:
        return Tr("rouge");
    case 10:
        return Tr("vert vif");
    case 11:
        return Tr("jaune");
    case 12:
        return Tr("bleu");
    case 13:
        return Tr("fuchsia");
    case 14:
        return Tr("cyan");
    case 15:
        return Tr("blanc");
    default:
        return {};
    }
}

GrilleCouleurs::GrilleCouleurs(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("GrilleCoul"));
    setMinimumSize(24, 64);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    for (int i = 0; i < 16; ++i) {
        auto *case_ = new QToolButton(this);
        case_->setObjectName(QStringLiteral("GrilleCoul%1").arg(i));
        case_->setCheckable(true);
        // The first check comes from m_avant's initial value, 12.
        case_->setChecked(i == m_avant);
        case_->setFocusPolicy(Qt::StrongFocus);
        // The foreground colour is framed; the focused one shows the highlight.
        case_->setStyleSheet(
            QStringLiteral("QToolButton { background: %1; border: 1px solid gray; margin: 1px; }"
                           "QToolButton:checked { border: 2px solid black; }"
                           "QToolButton:focus { border: 2px solid palette(highlight); }")
                .arg(CouleurQt(kCouleursGrille[i]).name()));
        case_->setAccessibleName(NomCouleurGrille(i));
        // The buttons are not an exclusive group, so clicking the checked one unchecks it;
        // `choisit` then re-checks it through SetIndexAvant.
        connect(case_, &QToolButton::clicked, this, [this, i] { choisit(i); });
        m_cases[static_cast<size_t>(i)] = case_;
    }
}

void GrilleCouleurs::SetIndexAvant(int index) {
    // Out-of-range indices are ignored, without a signal; every button is re-checked so that only
    // the foreground one stays checked.
    if (index >= 0 && index < 16) {
        m_avant = index;
        for (int i = 0; i < 16; ++i) {
            Case(i)->setChecked(i == m_avant);
        }
    }
}

void GrilleCouleurs::choisit(int index) {
    SetIndexAvant(index);
    Q_EMIT CouleurChoisie(Avant());
}

QRect GrilleCouleurs::RectCase(int index) const {
    // Integer division: at 42×160, l is 21 and h is 20, so cell 5 is (21, 40, 21, 20); leftover
    // pixels at the right and bottom belong to no cell and CaseA returns -1 there.
    const int l = width() / 2, h = height() / 8;
    return {(index % 2) * l, (index / 2) * h, l, h};
}

int GrilleCouleurs::CaseA(const QPoint &p) const {
    for (int i = 0; i < 16; ++i) {
        if (RectCase(i).contains(p)) {
            return i;
        }
    }
    return -1;
}

void GrilleCouleurs::resizeEvent(QResizeEvent *) {
    for (int i = 0; i < 16; ++i) {
        Case(i)->setGeometry(RectCase(i));
    }
}

// Between the cells (the remainder of the division), or an event sent to the grid itself.
void GrilleCouleurs::mousePressEvent(QMouseEvent *event) {
    const int i = CaseA(event->position().toPoint());
    // Only the left button chooses; other buttons and points outside every cell are ignored.
    if (i < 0 || event->button() != Qt::LeftButton) {
        return;
    }
    choisit(i);
}

} // namespace morvix::ui
