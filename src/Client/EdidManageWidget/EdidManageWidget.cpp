/*
 * Lists the device's custom EDID slots and lets the operator edit one at a time. An Edit button
 * fetches the slot's bytes, writes them to a working file and opens the resolution dialog on it.
 * Once the dialog is accepted, sendSlot() uploads that file as the slot's custom EDID, stores its
 * bytes under the slot's file name on the device and sets the name last. A failed transfer ends
 * the sequence with a message.
 */
#include "EdidManageWidget/EdidManageWidget.h"

#include "DetailedResolutionDialog/DetailedResolutionDialog.h"
#include "Log/ClientLogging.h"
#include "Mask/MaskGuard.h"
#include "MessageBox/MessageBoxDialog.h"

#include "DeviceConfigManage.h"
#include "UploadManager.h"
#include "VodaCommunication.h"

#include "ui_EdidManageWidget.h"

#include <QCoreApplication>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QPushButton>
#include <QSaveFile>
#include <QShowEvent>
#include <QStringList>
#include <QTableWidgetItem>

namespace {
constexpr int NameColumn = 1;
constexpr int OperateColumn = 2;
const char *const BuiltinEdid = ":/edid/edid-hdmi";
} // namespace

EdidManageWidget::EdidManageWidget(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::EdidManageWidget)
{
    ui->setupUi(this);
    ui->tableWidget->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    ui->tableWidget->horizontalHeader()->setSectionResizeMode(NameColumn, QHeaderView::Stretch);
    ui->tableWidget->horizontalHeader()->setSectionResizeMode(OperateColumn, QHeaderView::ResizeToContents);
    connect(DeviceConfigManage::getInstance(), &DeviceConfigManage::syncCustomEdidName, this,
            &EdidManageWidget::showSlotName);
}

EdidManageWidget::~EdidManageWidget()
{
    delete ui;
}

QString EdidManageWidget::deviceFileName(int index)
{
    // Slots count from 0 here but from 1 in the file names: index 0 gives Edid1.dat.
    return QStringLiteral("Edid%1.dat").arg(index + 1);
}

QString EdidManageWidget::workingFilePath()
{
    // One path serves all slots, so each edit replaces the file of the one before.
    return VodaCommunication::getTemporaryDir() + QStringLiteral("/edid.bin");
}

void EdidManageWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_filled)
        return;
    // Set before the queued read runs, so further shows do not queue it again, even if that read
    // fails.
    m_filled = true;
    // After the show, so that a failure box has a visible page under it.
    QMetaObject::invokeMethod(this, &EdidManageWidget::refreshList, Qt::QueuedConnection);
}

bool EdidManageWidget::refreshList()
{
    QStringList names;
    // The names are read before the table is touched, so a failed read leaves the old rows
    // standing.
    if (!DeviceConfigManage::getInstance()->getCustomEdidNames(names)) {
        MessageBoxDialog::critical(this, tr("获取数据失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return false;
    }
    QTableWidget *table = ui->tableWidget;
    // Going through zero rows removes the old items and buttons, so no button of an earlier fill
    // stays connected to a row.
    table->setRowCount(0);
    table->setRowCount(names.size());
    for (int row = 0; row < names.size(); ++row) {
        auto *number = new QTableWidgetItem(QString::number(row + 1));
        number->setTextAlignment(Qt::AlignCenter);
        table->setItem(row, 0, number);
        table->setItem(row, NameColumn, new QTableWidgetItem(names.at(row)));
        auto *edit = new QPushButton(tr("Edit"), table);
        edit->setObjectName(QStringLiteral("pushButtonEdid%1").arg(row));
        // The row is captured by value and serves as the slot index in everything that follows the
        // click.
        connect(edit, &QPushButton::clicked, this, [this, row] { pushButtonEdid_clicked(row); });
        table->setCellWidget(row, OperateColumn, edit);
    }
    return true;
}

void EdidManageWidget::showSlotName(int index, const QString &name)
{
    if (QTableWidgetItem *item = ui->tableWidget->item(index, NameColumn)) {
        item->setText(name);
        return;
    }
    // A slot the list does not show yet: the device's list is read anew,
    // unless the page has never been filled (its first show reads it).
    if (m_filled)
        refreshList();
}

bool EdidManageWidget::writeWorkingFile(const QString &path, const QByteArray &bytes)
{
    // A save file follows a link to its target: whatever link stands here goes first.
    if (QFileInfo(path).isSymLink() && !QFile::remove(path))
        return false;
    // The bytes go to a temporary file that takes the place of the old one only in commit(), so a
    // short write never leaves half an EDID at the path.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

bool EdidManageWidget::fetchSlotEdid(const QString &deviceFile, QByteArray *edid)
{
    bool downloaded = false;
    *edid = UploadManager::getInstance()->downloadData(deviceFile, &downloaded);
    if (!downloaded) {
        // A failed transfer is not an empty slot: the built-in EDID must never
        // stand in for the slot's real one.
        MessageBoxDialog::critical(this, tr("获取数据失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return false;
    }
    // A successful transfer without bytes means an empty slot, and only then does the built-in
    // EDID serve as the starting point.
    if (!edid->isEmpty())
        return true;
    QFile builtin(QString::fromLatin1(BuiltinEdid));
    if (!builtin.open(QIODevice::ReadOnly)) {
        qCWarning(lcClient).noquote() << QStringLiteral("EDID文件打开失败！");
        return false;
    }
    *edid = builtin.readAll();
    return true;
}

void EdidManageWidget::pushButtonEdid_clicked(int index)
{
    const QTableWidgetItem *item = ui->tableWidget->item(index, NameColumn);
    if (!item)
        return;
    // The name and paths are copied now, because the table may be refilled while the dialog is
    // open and the item would then be gone.
    const QString name = item->text();
    const QString path = workingFilePath();
    const QString deviceFile = deviceFileName(index);

    QByteArray edid;
    if (!fetchSlotEdid(deviceFile, &edid))
        return;
    if (!writeWorkingFile(path, edid)) {
        qCWarning(lcClient).noquote() << QStringLiteral("EDID文件打开失败！") << path;
        return;
    }

    DetailedResolutionDialog dialog(nullptr);
    dialog.setMode(1);
    if (!dialog.Import(path))
        qCWarning(lcClient).noquote() << QStringLiteral("导入默认EDID失败！");
    dialog.setName(name);
    // Up to here nothing on the device has changed, so cancelling needs no undo.
    if (dialog.exec() != QDialog::Accepted)
        return;
    sendSlot(index, deviceFile, path, dialog.name());
}

void EdidManageWidget::sendSlot(int index, const QString &deviceFile, const QString &path, const QString &name)
{
    MaskGuard mask;
    // Lets pending events such as repaints run before the uploads keep this thread busy.
    QCoreApplication::processEvents();

    if (!UploadManager::getInstance()->uploadEdidCustom(index, path)) {
        MessageBoxDialog::critical(this, tr("EDID更新失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    // The stored bytes are read from the same file that was just uploaded, so the copy
    // fetchSlotEdid() downloads at the next edit matches the custom EDID sent.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcClient).noquote() << QStringLiteral("EDID文件打开失败！") << path;
        // The custom EDID went out but will not be stored: the operator must know.
        MessageBoxDialog::critical(this, tr("EDID更新失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    const QByteArray bytes = file.readAll();
    file.close();
    if (!UploadManager::getInstance()->uploadData(deviceFile, bytes)) {
        MessageBoxDialog::critical(this, tr("EDID更新失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    // The name changes only after both uploads succeed, so a failed one leaves the slot's old name
    // on the device and in the table.
    if (!DeviceConfigManage::getInstance()->setCustomEdidName(index, name)) {
        MessageBoxDialog::critical(this, tr("EDID重命名失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    // The item is looked up again by index, since the list may have been rebuilt since the click.
    if (QTableWidgetItem *item = ui->tableWidget->item(index, NameColumn))
        item->setText(name);
    MessageBoxDialog::success(this, tr("EDID更新成功！"), __FILE__, __LINE__, Q_FUNC_INFO);
}
