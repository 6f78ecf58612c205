/*
 * Copies a device's configuration into a BackupFile::Contents and back. On export, collect fills
 * the record from the managers, BackupFile::write encodes it and a QSaveFile puts it on disk. On
 * import, the bytes are decoded for the connected device's kind and checked, and then apply sends
 * the parts in a fixed order: input groups, the matrix or wall part, and last the common settings
 * with the network. Each step returns false on failure, which ends the sequence there; what
 * earlier steps sent stays on the device.
 */
#include "BackupRestoreWidget/BackupRestoreWidget.h"

#include "Common/Notice.h"
#include "Log/ClientLogging.h"
#include "Mask/MaskGuard.h"
#include "MessageBox/MessageBoxDialog.h"

#include "DeviceConfigManage.h"
#include "Helper.h"
#include "InputGroupManager.h"
#include "ResolutionManager.h"
#include "UploadManager.h"
#include "UserManager.h"

#include "ui_BackupRestoreWidget.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QSaveFile>

namespace {

// How long sendText lets a scene query or a rename wait before it counts as unanswered.
constexpr int TextCommandTimeoutMs = 6000;
const char SceneDataName[] = "Qscene.dat";
const char LineEnd[] = "\r\n";

// Delivers the events already pending, so that the window repaints between device steps. Other
// slots can run in here while the caller is half-way through its work.
void letEventsRun()
{
    QCoreApplication::processEvents();
}

// A text command the device answered; false when it refused or stayed silent.
bool sendText(const QByteArray &command, QByteArray *reply)
{
    // The answer is copied out even when the call failed, so a caller must test the result before
    // it uses the reply.
    QByteArray answer;
    const bool ok = DeviceConfigManage::getInstance()->sendData(command, true, answer, TextCommandTimeoutMs, QString());
    if (reply)
        *reply = answer;
    return ok;
}

// The four values a file must share with the connected device.
bool sameMachine(const NET_SDK::_DEV_INFO &a, const NET_SDK::_DEV_INFO &b)
{
    // The rest of the record, such as the LCD texts, fan speed and baud rate, may differ: those
    // are the settings a restore brings back.
    return a.machineType == b.machineType && a.machineSubType == b.machineSubType
           && a.uhdInputCount == b.uhdInputCount && a.uhdOutputCount == b.uhdOutputCount;
}

} // namespace

BackupRestoreWidget::BackupRestoreWidget(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::BackupRestoreWidget)
{
    // setupUi also connects the on_<object>_<signal> slots by name. Renaming a button or its slot
    // breaks that link with no compile error.
    ui->setupUi(this);
}

BackupRestoreWidget::~BackupRestoreWidget()
{
    // The form object is a plain struct outside Qt's parent tree, so it needs its own delete; the
    // widgets it points to belong to this dialog.
    delete ui;
}

QByteArray BackupRestoreWidget::sceneQueryCommand()
{
    // Gives the ten bytes {Qscene} CR LF. sceneDataOfReply compares a reply with exactly these
    // bytes, so a change here changes what counts as an echo.
    return (QStringLiteral("{Qscene") + QStringLiteral("}") + QLatin1String(LineEnd)).toUtf8();
}

QByteArray BackupRestoreWidget::sceneRenameCommand(const NET_SDK::_SCENE_INFO &scene)
{
    // Scene indexes start at 0 here and at 1 in the command: index 0 named Lobby gives
    // {Rename:2,1,Lobby} and the line end. Each value is filled into its own piece, so a name that
    // contains %1 is not taken for a placeholder.
    const QString text = QStringLiteral("{Rename:") + QString::number(2) + QStringLiteral(",%1").arg(scene.index + 1)
                         + QStringLiteral(",%1").arg(scene.name) + QStringLiteral("}") + QLatin1String(LineEnd);
    return text.toUtf8();
}

bool BackupRestoreWidget::sceneDataOfReply(const QByteArray &reply, QByteArray *data)
{
    // The device echoes the command line first; the scene data is opaque and
    // may itself hold CR LF, so only the echo is cut.
    const QByteArray echo = sceneQueryCommand();
    // Without the echo, data is left untouched. A reply that is nothing but the echo succeeds with
    // empty data.
    if (!reply.startsWith(echo))
        return false;
    if (data)
        *data = reply.mid(echo.size());
    return true;
}

bool BackupRestoreWidget::isSendableSceneName(const QString &name)
{
    // A closing brace would end the command early and a CR or LF would end its line. An empty name
    // passes.
    return !name.contains(QLatin1Char('}')) && !name.contains(QLatin1Char('\r')) && !name.contains(QLatin1Char('\n'));
}

NET_SDK::_SCENE_INFO BackupRestoreWidget::withoutBackgroundWindows(const NET_SDK::_SCENE_INFO &scene)
{
    // Starts from a full copy, so that everything but the windows is kept as it was.
    NET_SDK::_SCENE_INFO rebuilt = scene;
    rebuilt.windows.clear();
    // Counted in a pass of its own, because each kept window is lowered by the full number. With
    // layers 0 (background), 1 and 2, removed is 1 and the kept windows end on layers 0 and 1.
    int removed = 0;
    for (const NET_SDK::_WINDOW_INFO &window : scene.windows)
        removed += window.background ? 1 : 0;
    int id = 0;
    // Taken by value, since the scene is const and both id and layer change. The new ids follow
    // the container's order and have no gaps.
    for (NET_SDK::_WINDOW_INFO window : scene.windows) {
        if (window.background)
            continue;
        window.id = id++;
        window.layer -= removed;
        rebuilt.windows.insert(window);
    }
    return rebuilt;
}

void BackupRestoreWidget::on_pushButtonBrowse_clicked()
{
    // The dialog opens at the path already entered. Cancelling returns an empty path, which leaves
    // the field as it was.
    const QString path = QFileDialog::getOpenFileName(this, tr("选择文件"), ui->lineEditFile->text(), tr("备份文件(*.dat)"));
    if (!path.isEmpty())
        ui->lineEditFile->setText(path);
}

// On false the record may be partly filled, so the caller must drop it.
bool BackupRestoreWidget::collect(BackupFile::Contents *contents)
{
    DeviceConfigManage *device = DeviceConfigManage::getInstance();
    const NET_SDK::_DEV_INFO *dev = device->getDevInfo(false);
    if (!dev) {
        qCWarning(lcClient) << "no device record to export";
        return false;
    }
    // Copied before any events run, so that nothing later depends on the library's pointer.
    contents->dev = *dev;
    letEventsRun();
    // An empty network record in the file would be applied by a later restore.
    if (!device->getNetCfg(contents->net)) {
        qCWarning(lcClient) << "导出网络配置失败！";
        return false;
    }
    letEventsRun();
    contents->resolutions = ResolutionManager::getInstance()->items();
    letEventsRun();
    qCDebug(lcClient) << "OutputFormatConfList" << contents->resolutions.size();
    contents->users = UserManager::getInstance()->getAllUser();
    qCDebug(lcClient) << "UserInfoList" << contents->users.size();
    // The library holds the groups only once something asked for them, and
    // only as they were then: an empty list here would delete the device's
    // groups on the next restore.
    InputGroupManager *groups = InputGroupManager::getInstance();
    if (!groups->refresh()) {
        qCWarning(lcClient) << "导出输入分组配置失败！";
        return false;
    }
    contents->inputGroups = groups->items();
    qCDebug(lcClient) << "InputGroupList" << contents->inputGroups.size();
    contents->screenGroups = device->getScreenGroupInfoList(false);
    qCDebug(lcClient) << "ScreenGroupInfoList" << contents->screenGroups.size();
    contents->scenes = device->getSceneInfoListAll(false);
    qCDebug(lcClient) << "SceneInfoList" << contents->scenes.size();
    // The two kinds fill different fields: a matrix gives scene data and routes, a wall gives
    // windows. The fields of the other kind stay as they were constructed.
    if (device->isMatrix()) {
        QByteArray reply;
        // The reply is parsed only after the command succeeded, and a reply without the echo fails
        // the export just as a refused command does.
        if (!sendText(sceneQueryCommand(), &reply) || !sceneDataOfReply(reply, &contents->sceneData)) {
            qCWarning(lcClient) << "导出场景数据失败！";
            return false;
        }
        contents->routes = device->getMatrixStatus(false);
        letEventsRun();
        qCDebug(lcClient) << "mapChannelStatus" << contents->routes;
    } else {
        contents->windows = device->getWindowInfoListAll(false);
        letEventsRun();
        qCDebug(lcClient) << "WindowInfoList" << contents->windows.size();
    }
    return true;
}

void BackupRestoreWidget::on_pushButtonExport_clicked()
{
    QString selectedFilter;
    QString path = QFileDialog::getSaveFileName(this, tr("导出配置"), QString(), tr("备份文件(*.dat)"), &selectedFilter);
    if (path.isEmpty())
        return;
    // Takes the suffix from the chosen filter: the text from the last dot up to the closing
    // bracket is .dat, so backup becomes backup.dat. A name like site.v2 already has a suffix and
    // stays as typed.
    if (QFileInfo(path).suffix().isEmpty()) {
        const int dot = selectedFilter.lastIndexOf(QLatin1Char('.'));
        const int close = selectedFilter.lastIndexOf(QLatin1Char(')'));
        if (dot >= 0 && close > dot)
            path += selectedFilter.mid(dot, close - dot);
    }
    // Written whole or not at all: a failed export keeps an existing file.
    QSaveFile file(path);
    // Opened before the device is asked for anything, so a path that cannot be written is reported
    // without waiting for the whole collection.
    if (!file.open(QIODevice::WriteOnly)) {
        MessageBoxDialog::critical(this, tr("打开文件失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    MaskGuard mask;
    BackupFile::Contents contents;
    const bool matrix = DeviceConfigManage::getInstance()->isMatrix();
    if (!collect(&contents)) {
        // Drops the temporary file; the file already at the path is not touched.
        file.cancelWriting();
        // Here and in the other failure branches the mask is closed before the message box opens.
        mask.close();
        MessageBoxDialog::critical(this, tr("导出配置文件失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    const QByteArray bytes = BackupFile::write(contents, matrix);
    // A short write counts as a failure and skips commit, the step that replaces the target file.
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        qCWarning(lcClient) << "backup file not written:" << file.errorString();
        mask.close();
        MessageBoxDialog::critical(this, tr("导出配置文件失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    Notice::success(tr("导出配置文件成功！"), __FILE__, __LINE__, Q_FUNC_INFO);
}

// Puts the focus back on the path field after the message. A machine mismatch or a missing device
// record shows only the message.
void BackupRestoreWidget::refuseFile(const QString &text)
{
    MessageBoxDialog::critical(this, text, __FILE__, __LINE__, Q_FUNC_INFO);
    ui->lineEditFile->setFocus();
}

void BackupRestoreWidget::on_pushButtonImport_clicked()
{
    const QString path = ui->lineEditFile->text().trimmed();
    if (path.isEmpty()) {
        refuseFile(tr("配置文件名不能为空！"));
        return;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        refuseFile(tr("打开文件失败！"));
        return;
    }
    // Nothing larger than the device could ever have produced is read.
    constexpr qint64 MaxBackupSize = qint64(512) * 1024 * 1024;
    // Tested before readAll, so the limit also bounds the memory used. A file of exactly 512 MiB
    // still passes.
    if (file.size() > MaxBackupSize) {
        refuseFile(tr("不是有效的备份文件！"));
        return;
    }
    const QByteArray bytes = file.readAll();
    file.close();

    DeviceConfigManage *device = DeviceConfigManage::getInstance();
    const NET_SDK::_DEV_INFO *connected = device->getDevInfo(false);
    if (!connected) {
        qCWarning(lcClient) << "no device record to compare the file with";
        MessageBoxDialog::critical(this, tr("导入配置文件失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    const bool matrix = device->isMatrix();
    BackupFile::Contents contents;
    qint32 version = 0;
    // The matrix flag decides how the bytes are read, so it has to come from the connected device
    // before the file's own device record is known.
    BackupFile::ReadResult result = BackupFile::read(bytes, matrix, &contents, &version);
    // The second read, with the opposite flag, only chooses the message. Unless it gives a whole
    // file from another machine, result stays Damaged and the switch below refuses the file.
    if (result == BackupFile::ReadResult::Damaged) {
        // A whole file of the other device kind is a machine mismatch, not damage.
        BackupFile::Contents other;
        if (BackupFile::read(bytes, !matrix, &other) == BackupFile::ReadResult::Ok && !sameMachine(other.dev, *connected)) {
            MessageBoxDialog::critical(this, tr("机型不匹配！"), __FILE__, __LINE__, Q_FUNC_INFO);
            return;
        }
    }
    // Logged before the switch, so that a refused version or a damaged file still leaves its
    // version in the log.
    if (result != BackupFile::ReadResult::NotBackup)
        qCDebug(lcClient).noquote() << QStringLiteral("备份文件版本:") + BackupFile::unpackVersion(version);
    // Only Ok gets past this switch, so the code below can rely on a fully read record.
    switch (result) {
    case BackupFile::ReadResult::Ok:
        break;
    case BackupFile::ReadResult::VersionMismatch:
        refuseFile(tr("备份文件版本不匹配！"));
        return;
    case BackupFile::ReadResult::NotBackup:
    case BackupFile::ReadResult::Damaged:
        refuseFile(tr("不是有效的备份文件！"));
        return;
    }
    if (!sameMachine(contents.dev, *connected)) {
        MessageBoxDialog::critical(this, tr("机型不匹配！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    // A name the rename command cannot carry would fail half-way through.
    if (matrix) {
        // Every name is tested before apply runs, because apply starts by setting the recover flag
        // and from then on the device is being changed.
        for (const NET_SDK::_SCENE_INFO &scene : contents.scenes) {
            if (!isSendableSceneName(scene.name)) {
                qCWarning(lcClient) << "scene name not sendable:" << scene.index;
                refuseFile(tr("不是有效的备份文件！"));
                return;
            }
        }
    }

    Notice::warning(tr("正在导入配置文件..."), __FILE__, __LINE__, Q_FUNC_INFO);
    // Gives the notice a chance to be painted before the restore occupies this thread.
    letEventsRun();
    MaskGuard mask;
    letEventsRun();
    letEventsRun();
    const bool ok = apply(contents);
    mask.close();
    if (ok)
        Notice::success(tr("导入配置文件成功！"), __FILE__, __LINE__, Q_FUNC_INFO);
    else
        MessageBoxDialog::critical(this, tr("导入配置文件失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
}

bool BackupRestoreWidget::apply(const BackupFile::Contents &contents)
{
    DeviceConfigManage *device = DeviceConfigManage::getInstance();
    // Comes before any data is sent, so a refusal here ends the restore with the input groups
    // still unchanged.
    if (!device->setRecoverFlag(true)) {
        qCWarning(lcClient) << "清空数据失败！";
        return false;
    }
    letEventsRun();
    qCDebug(lcClient) << "InputGroupList" << contents.inputGroups.size();
    InputGroupManager *groups = InputGroupManager::getInstance();
    // The stored list replaces the current one. An empty list still goes through clear and
    // saveData, so a backup without groups restores that state too.
    groups->clear();
    for (const NET_SDK::_INPUT_GROUP_INFO &group : contents.inputGroups) {
        if (!groups->add(group, false)) {
            qCWarning(lcClient) << "导入输入分组配置失败！";
            return false;
        }
    }
    // Called once after the loop, when the list is complete, and not per group.
    if (!groups->saveData()) {
        qCWarning(lcClient) << "导入输入分组配置失败！";
        return false;
    }
    letEventsRun();
    qCDebug(lcClient) << "ScreenGroupInfoList" << contents.screenGroups.size();
    qCDebug(lcClient) << "SceneInfoList" << contents.scenes.size();
    // applyCommon runs only after the kind's own part succeeded, because it ends with the network
    // settings, after which the device may no longer be reachable.
    if (!(device->isMatrix() ? applyMatrix(contents) : applyWall(contents)))
        return false;
    return applyCommon(contents);
}

bool BackupRestoreWidget::applyMatrix(const BackupFile::Contents &contents)
{
    DeviceConfigManage *device = DeviceConfigManage::getInstance();
    qCDebug(lcClient) << "scene data" << contents.sceneData.size();
    // Must come before the renames, which address by index the scenes that this data creates.
    if (!UploadManager::getInstance()->uploadData(QLatin1String(SceneDataName), contents.sceneData)) {
        qCWarning(lcClient) << "导入场景失败！";
        return false;
    }
    for (const NET_SDK::_SCENE_INFO &scene : contents.scenes) {
        // The name is tested again here, so the rule holds for whatever record is passed in. Only
        // success matters, hence no reply buffer.
        if (!isSendableSceneName(scene.name) || !sendText(sceneRenameCommand(scene), nullptr)) {
            qCWarning(lcClient) << "导入场景失败！";
            return false;
        }
        Helper::Sleep(100);
        letEventsRun();
    }
    // The device made its scenes from the data and the renames without
    // telling the library: without a re-read the next export would write
    // the list from before the restore.
    device->getSceneInfoListAll(true);
    // Only the first group's polling settings are used on a matrix, while applyWall sends them for
    // each group. The test for empty also protects the dereference of begin.
    if (!contents.screenGroups.empty()) {
        const NET_SDK::_SCREEN_GROUP_INFO &first = *contents.screenGroups.begin();
        if (!device->pollingScene(first.pollingScenes, false, first.pollingInterval, true)) {
            qCWarning(lcClient) << "设置场景轮巡参数失败！";
            return false;
        }
        letEventsRun();
    }
    // The splicing mode and both LCD lines come from the same device record whose identity fields
    // were compared on import.
    if (!device->setMatrixSplicing(contents.dev.splicingFlag, contents.dev.splicingParam1, contents.dev.splicingParam2)) {
        qCWarning(lcClient) << "设置拼接模式失败！";
        return false;
    }
    if (!device->setLcdText(1, contents.dev.lcdText)) {
        qCWarning(lcClient) << "设置前面板LCD第一行内容失败！";
        return false;
    }
    if (!device->setLcdText(2, contents.dev.lcdText2)) {
        qCWarning(lcClient) << "设置前面板LCD第二行内容失败！";
        return false;
    }
    return true;
}

bool BackupRestoreWidget::applyWall(const BackupFile::Contents &contents)
{
    DeviceConfigManage *device = DeviceConfigManage::getInstance();
    // The order within a group matters: pollingScene is given no group index, so the group is
    // first stored and made current, and only then gets its polling scenes and interval.
    for (const NET_SDK::_SCREEN_GROUP_INFO &group : contents.screenGroups) {
        if (!device->setScreenGroupInfo(group)) {
            qCWarning(lcClient) << "导入大屏配置失败！";
            return false;
        }
        letEventsRun();
        if (!device->setCurrentGroupIndex(group.index)) {
            qCWarning(lcClient) << "切换大屏失败！";
            return false;
        }
        letEventsRun();
        if (!device->pollingScene(group.pollingScenes, false, group.pollingInterval, true)) {
            qCWarning(lcClient) << "设置场景轮巡参数失败！";
            return false;
        }
        Helper::Sleep2(50);
        letEventsRun();
    }
    // With no scenes in the file, no scene call is made at all.
    if (!contents.scenes.empty()) {
        // Built as a new set, since the elements of a set cannot be changed in place, and handed
        // over in one call.
        std::set<NET_SDK::_SCENE_INFO> scenes;
        for (const NET_SDK::_SCENE_INFO &scene : contents.scenes)
            scenes.insert(withoutBackgroundWindows(scene));
        if (!device->setSceneInfoList(scenes)) {
            qCWarning(lcClient) << "导入场景失败！";
            return false;
        }
        letEventsRun();
    }
    qCDebug(lcClient) << "WindowInfoList" << contents.windows.size();
    // The same lowering as in withoutBackgroundWindows, counted over all windows of the file, but
    // the ids are kept. With two background windows, a window on layer 5 opens on layer 3.
    int removed = 0;
    for (const NET_SDK::_WINDOW_INFO &window : contents.windows)
        removed += window.background ? 1 : 0;
    for (NET_SDK::_WINDOW_INFO window : contents.windows) {
        if (window.background)
            continue;
        window.layer -= removed;
        // The first window that fails to open ends the restore; those opened before it stay open.
        if (!device->openWindow(window)) {
            qCWarning(lcClient) << "导入窗口失败！";
            return false;
        }
        letEventsRun();
    }
    return true;
}

bool BackupRestoreWidget::applyCommon(const BackupFile::Contents &contents)
{
    DeviceConfigManage *device = DeviceConfigManage::getInstance();
    // The cast turns the stored value into the enum the setter takes.
    if (!device->setFanSpeed(static_cast<NET_SDK::_FAN_SPEED>(contents.dev.fanSpeed))) {
        qCWarning(lcClient) << "设置风扇速度失败！";
        return false;
    }
    if (!device->setExctrlBaudRate(contents.dev.exctrlBaudRate)) {
        qCWarning(lcClient) << "修改波特率失败！";
        return false;
    }
    // Last: the device may move to another address with it.
    if (!device->setNetCfg(contents.net)) {
        qCWarning(lcClient) << "修改网络失败！";
        return false;
    }
    letEventsRun();
    return true;
}
