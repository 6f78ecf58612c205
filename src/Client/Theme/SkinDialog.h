#pragma once

#include "FancyDialog.h"

#include <QList>

class QComboBox;

namespace QCanpool {
class SkinItem;
class TinyTabWidget;
} // namespace QCanpool

// Picks a background skin picture, a theme and a title-bar style; every change takes
// effect at once (setting written, signal emitted).
class SkinDialog : public QCanpool::FancyDialog
{
    Q_OBJECT

public:
    explicit SkinDialog(QWidget *parent = nullptr);

    static int readStyle();

    const QList<QCanpool::SkinItem *> &skinItems() const;
    QCanpool::SkinItem *selectedItem() const;
    QComboBox *themeComboBox() const;
    QComboBox *styleComboBox() const;
    QCanpool::TinyTabWidget *tabWidget() const;

signals:
    void skinChanged(QString skinName);
    void themeChanged();
    void styleChanged(int style);

private slots:
    void slotItemClicked();
    void slotThemeChanged(int index);
    void slotStyleChanged(int index);

private:
    QList<QCanpool::SkinItem *> m_items;
    QCanpool::TinyTabWidget *m_tabWidget = nullptr;
    QCanpool::SkinItem *m_selectedItem = nullptr;
    QComboBox *m_themeCombo = nullptr;
    QComboBox *m_styleCombo = nullptr;
};
