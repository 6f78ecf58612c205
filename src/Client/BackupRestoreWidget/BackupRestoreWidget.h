#pragma once

#include "BackupFile/BackupFile.h"

#include <QDialog>

namespace Ui {
class BackupRestoreWidget;
}

// Saves the connected device's configuration into a backup file and brings
// a device back to one. The export collects everything before it writes the
// file; the restore reads and checks the whole file before it touches the
// device.
class BackupRestoreWidget : public QDialog
{
    Q_OBJECT

public:
    explicit BackupRestoreWidget(QWidget *parent = nullptr);
    ~BackupRestoreWidget() override;

    // The device text commands of a matrix switcher.
    static QByteArray sceneQueryCommand();
    static QByteArray sceneRenameCommand(const NET_SDK::_SCENE_INFO &scene);
    // The device scene data of a scene-query reply: what follows the
    // command's echo and its line end. False for a reply without the echo.
    static bool sceneDataOfReply(const QByteArray &reply, QByteArray *data);
    // A name the rename command can carry whole.
    static bool isSendableSceneName(const QString &name);
    // A scene's windows without its background windows, renumbered 0, 1, …
    // and lowered by the number of background windows removed.
    static NET_SDK::_SCENE_INFO withoutBackgroundWindows(const NET_SDK::_SCENE_INFO &scene);

public slots:
    void on_pushButtonBrowse_clicked();
    void on_pushButtonExport_clicked();
    void on_pushButtonImport_clicked();

private:
    // The device's configuration as the file holds it; false with the
    // step's warning logged.
    bool collect(BackupFile::Contents *contents);
    // The restore's device calls in their order, after the file was checked.
    bool apply(const BackupFile::Contents &contents);
    bool applyMatrix(const BackupFile::Contents &contents);
    bool applyWall(const BackupFile::Contents &contents);
    bool applyCommon(const BackupFile::Contents &contents);
    void refuseFile(const QString &text);

    Ui::BackupRestoreWidget *ui;
};
