#pragma once

#include "InputPanel/SourceSelection.h"

#include <QWidget>

namespace Ui {
class InputSignalWidget;
}

class InputCardTreeWidget;
class QMenu;
class QTreeWidgetItem;

// The input tree of the input panel: one item per input port under the
// root "Video Inputs", with its signal picture; inputs with a signal are
// dragged onto the canvas and renamed from the context menu.
class InputSignalWidget : public QWidget
{
    Q_OBJECT

public:
    explicit InputSignalWidget(QWidget *parent = nullptr);
    ~InputSignalWidget() override;

    SourceSelection currentSource() const;
    InputCardTreeWidget *treeWidget() const;
    QTreeWidgetItem *rootItem() const { return m_root; }
    QMenu *contextMenu() const { return m_menu; }

    // An input item the context menu is offered for: one with a signal (it
    // can be dragged) that names an input port. Shared with the matrix page.
    static bool offersContextMenu(const QTreeWidgetItem *item);
    // The signal picture of an input port, by its card's default name.
    static QString signalIconPath(const QString &defaultName, bool signalPresent);

public slots:
    void refresh();
    void setCurrentIndex(int index);
    void reName();

signals:
    void currentIndexChanged(int index);

protected:
    void showEvent(QShowEvent *event) override;

private slots:
    void on_treeWidgetInputSignal_currentItemChanged(QTreeWidgetItem *current, QTreeWidgetItem *previous);
    void on_treeWidgetInputSignal_customContextMenuRequested(const QPoint &pos);

private:
    QTreeWidgetItem *inputItem(int index) const;
    void makeCurrent(QTreeWidgetItem *item);

    Ui::InputSignalWidget *ui = nullptr;
    QTreeWidgetItem *m_root = nullptr;
    QMenu *m_menu = nullptr;
    int m_currentIndex = -1;
    int m_currentClip = -1;
};
