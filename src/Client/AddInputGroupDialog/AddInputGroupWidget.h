#pragma once

#include "NetSdkRecords.h"

#include <QWidget>

class QListWidget;

namespace Ui {
class AddInputGroupWidget;
}

// Form of the input group dialog: a name, the available inputs and the
// group's members, each list item an input with its port number in
// Qt::UserRole.
class AddInputGroupWidget : public QWidget
{
    Q_OBJECT

public:
    explicit AddInputGroupWidget(QWidget *parent = nullptr);
    ~AddInputGroupWidget() override;

    Ui::AddInputGroupWidget *form() const { return ui; }
    // Every input of the device into the available list; no members.
    void fillInputs();
    // The group the last OK offered to the device.
    NET_SDK::_INPUT_GROUP_INFO group() const { return m_group; }

public slots:
    void on_pushButtonAdd_clicked();
    void on_pushButtonRemove_clicked();
    void on_pushButtonAddAll_clicked();
    void on_pushButtonRemoveAll_clicked();
    void on_pushButtonOk_clicked();
    void on_pushButtonCancel_clicked();

private:
    // Moves one item to the end of the other list and makes it current there.
    static void moveItem(QListWidget *from, int row, QListWidget *to);

    Ui::AddInputGroupWidget *ui;
    NET_SDK::_INPUT_GROUP_INFO m_group;
};
