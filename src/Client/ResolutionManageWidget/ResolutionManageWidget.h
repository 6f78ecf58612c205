#pragma once

#include "NetSdkRecords.h"

#include <QWidget>

#include <set>

class QIODevice;

namespace Ui {
class ResolutionManageWidget;
}

// The device library's output resolutions, one row each, with Add, Edit and
// Delete through the timing editor and the export and import of resolution
// list files. The table is a snapshot of the library's list, rebuilt after
// every change; it is first filled when the page is shown.
class ResolutionManageWidget : public QWidget
{
    Q_OBJECT

public:
    static constexpr int MaxRows = 64;
    // Rows of a matrix switcher below this position are the device's own.
    static constexpr int MatrixFixedRows = 12;

    explicit ResolutionManageWidget(QWidget *parent = nullptr);
    ~ResolutionManageWidget() override;

    // A resolution list file of the list into device: the magic, the packed
    // version and the list. False when the device did not take every byte.
    static bool writeListFile(QIODevice *device, const std::set<NET_SDK::_RESOLUTION_INFO> &list);

public slots:
    void on_pushButtonAdd_clicked();
    void pushButtonEdit_clicked(int index);
    void pushButtonDelete_clicked(int index);
    void on_pushButtonExport_clicked();
    void on_pushButtonImport_clicked();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void refreshResolutionList();
    QWidget *operationCell(int row, const NET_SDK::_RESOLUTION_INFO &entry, bool withDelete);
    // Runs the editor for index (-1: a new entry); true when it stored one.
    bool runEditor(int index, bool modify);

    Ui::ResolutionManageWidget *ui;
    bool m_filled = false;
};
