#pragma once

#include "InputPanel/SourceSelection.h"

#include <QWidget>

namespace Ui {
class InputSignalWidget;
}

class InputCardTreeWidget;
class QMenu;
class QTreeWidget;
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
    // The one selection and context-menu rules of both left panels (wall
    // editing and matrix page): the tree's current item as a selection, and
    // the menu at the cursor for an input item at pos.
    static SourceSelection currentSourceOf(const QTreeWidget *tree);
    static void openContextMenu(const QTreeWidget *tree, QMenu *menu, const QPoint &pos);
    // Asks for a new name of the tree's current input and sends it; true,
    // with index and name set, when the device took it and the tree is still
    // there (both panels' Rename).
    static bool renameCurrentInput(QTreeWidget *tree, int *index, QString *name);
    // The signal picture of an input port, by its card's default name.
    static QString signalIconPath(const QString &defaultName, bool signalPresent);

public slots:
    void refresh();
    void setCurrentIndex(int index);
    void reName();
    // Opens the crop dialog of the current input.
    void setClip();

signals:
    void currentIndexChanged(int index);
    // The device took a name given here; it tells the other clients only.
    void inputRenamed(int index, const QString &name);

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
