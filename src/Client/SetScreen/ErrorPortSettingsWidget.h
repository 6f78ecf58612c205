#pragma once

#include <QWidget>

namespace Ui {
class ErrorPortSettingsDialog;
}

class QListWidget;
class QListWidgetItem;

// The form of the error-port dialog: the device's output ports split into
// usable (left) and faulty (right). Ok sends the faulty list to the device.
class ErrorPortSettingsWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ErrorPortSettingsWidget(QWidget *parent = nullptr);
    ~ErrorPortSettingsWidget() override;

    QListWidget *usableList() const;
    QListWidget *faultyList() const;

private slots:
    void on_pushButtonOk_clicked();
    void on_pushButtonCancel_clicked();
    void on_pushButtonAdd_clicked();
    void on_pushButtonRemove_clicked();
    void on_pushButtonAddAll_clicked();
    void on_pushButtonRemoveAll_clicked();
    void on_listWidget1_itemDoubleClicked(QListWidgetItem *item);
    void on_listWidget2_itemDoubleClicked(QListWidgetItem *item);

private:
    void fill();
    // Moves the current item of from into to, sorts to and makes the moved
    // port current there; nothing without a current item.
    static void moveCurrent(QListWidget *from, QListWidget *to);
    // Moves every item, first to last; then sorts the target.
    static void moveAll(QListWidget *from, QListWidget *to);
    // Items a drop created are plain list items; they become port items so
    // that sorting orders every item by its port.
    static void adoptDroppedItems(QListWidget *list);
    static void sortByPort(QListWidget *list);
    static int rowOfPort(QListWidget *list, int port);

    Ui::ErrorPortSettingsDialog *ui;
};
