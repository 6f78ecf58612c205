#pragma once

#include <QWidget>

namespace Ui {
class MatrixInputWidget;
}

class InputCardTreeWidget;
class QMenu;
class QTreeWidgetItem;

// The matrix page's input list: one item per video input under the root
// "Video Inputs", with its name and signal picture. Inputs are dragged onto
// the outputs, the current one is what a press on an output routes, and the
// context menu renames an input on the device. While the device plays
// presets the list takes no input at all, only paints.
class MatrixInputWidget : public QWidget
{
    Q_OBJECT

public:
    explicit MatrixInputWidget(QWidget *parent = nullptr);
    ~MatrixInputWidget() override;

    InputCardTreeWidget *treeWidget() const;
    QTreeWidgetItem *rootItem() const { return m_root; }
    QMenu *contextMenu() const { return m_menu; }
    int currentIndex() const { return m_currentIndex; }
    bool isPollingLocked() const { return m_polling; }

    // The picture of an input: by its card's default name, card types 17
    // and 24 by that of card type 1.
    static QString iconPath(int cardType, const QString &defaultName, bool signalPresent);

public slots:
    void refresh();
    void on_treeWidgetInputSignal_currentItemChanged(QTreeWidgetItem *current, QTreeWidgetItem *previous);
    void on_treeWidgetInputSignal_customContextMenuRequested(const QPoint &pos);
    void reName();
    void setCurrentIndex(int index);

signals:
    void currentIndexChanged(int index);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void makeCurrent(QTreeWidgetItem *item);
    void updatePolling();

    Ui::MatrixInputWidget *ui = nullptr;
    QTreeWidgetItem *m_root = nullptr;
    QMenu *m_menu = nullptr;
    int m_currentIndex = -1;
    bool m_polling = false;
};
