#pragma once

#include <QByteArray>
#include <QString>
#include <QWidget>

namespace Ui {
class EdidManageWidget;
}

// The device's custom EDID slots, one row each (number, name, an "Edit"
// button). Editing a slot fetches its file from the device (or the built-in
// HDMI EDID when the device has none), lets the operator change its first
// timing in the timing dialog, and sends the result back as the slot's
// custom EDID, stores it under the slot's file name and renames the slot.
// Renames made by other clients show as the device reports them.
class EdidManageWidget : public QWidget
{
    Q_OBJECT

public:
    explicit EdidManageWidget(QWidget *parent = nullptr);
    ~EdidManageWidget() override;

    // Fills the list from the device's slot names; false, with
    // "获取数据失败！" shown and the list kept, when they cannot be read.
    bool refreshList();

    // The device file of slot index: "Edid1.dat" for slot 0.
    static QString deviceFileName(int index);
    // The one working file every edit goes through.
    static QString workingFilePath();

public slots:
    void pushButtonEdid_clicked(int index);

protected:
    void showEvent(QShowEvent *event) override;

private:
    // Another client renamed slot index.
    void showSlotName(int index, const QString &name);
    // The slot's EDID for the dialog: its device file, or the built-in one
    // when the device holds none; false (reported) when it cannot be had.
    bool fetchSlotEdid(const QString &deviceFile, QByteArray *edid);
    // Writes the working file anew; a link found at its place is removed,
    // never followed.
    static bool writeWorkingFile(const QString &path, const QByteArray &bytes);
    // Steps after the dialog was accepted, under the busy mask.
    void sendSlot(int index, const QString &deviceFile, const QString &path, const QString &name);

    Ui::EdidManageWidget *ui;
    bool m_filled = false;
};
