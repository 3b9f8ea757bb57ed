// A table view that, while its model has no row, says why in its empty area (and to screen
// readers, as its description): an empty result is never a blank the user must interpret.
#pragma once

#include <QString>
#include <QTableView>

namespace morvix::ui {

class TableVideExpliquee : public QTableView {
    Q_OBJECT
  public:
    explicit TableVideExpliquee(QWidget *parent = nullptr);

    // The reason shown while the table is empty; none when empty.
    void SetRaisonVide(const QString &raison);
    const QString &RaisonVide() const { return m_raison; }

  protected:
    void paintEvent(QPaintEvent *event) override;

  private:
    QString m_raison;
};

} // namespace morvix::ui
