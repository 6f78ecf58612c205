/*
 * Shows the resolutions held by ResolutionManager in a table and lets the operator add, edit,
 * delete, export and import them. The table is only a copy: refreshResolutionList rebuilds it
 * whole on the first show, after each successful change made here and when itemsChanged reports
 * one. Export writes a magic number, a version and the records; import checks the first two and
 * then hands the whole file to ResolutionManager, which takes in the records.
 */
#include "ResolutionManageWidget.h"

#include "ui_ResolutionManageWidget.h"

#include "BackupFile/BackupFile.h"
#include "DetailedResolutionDialog/DetailedResolutionDialog.h"
#include "DetailedResolutionDialog/FilterSuffix.h"
#include "DeviceConfigManage.h"
#include "Log/ClientLogging.h"
#include "Mask/MaskGuard.h"
#include "MessageBox/MessageBoxDialog.h"
#include "ResolutionListFile.h"
#include "ResolutionManager.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSaveFile>
#include <QTableWidgetItem>

using namespace NET_SDK;

namespace {

constexpr qint32 ListFileMagic = ResolutionListFile::Magic;
// A whole list is far smaller: 256 records of a few hundred bytes.
constexpr qint64 MaxListFileBytes = 1024 * 1024;
const char *const ListFileVersion = "1.0.0.0";
constexpr int IndexRole = 256;

qint32 listFileVersion()
{
    return BackupFile::packVersion(QString::fromLatin1(ListFileVersion));
}

QTableWidgetItem *centred(const QString &text)
{
    auto *item = new QTableWidgetItem(text);
    item->setTextAlignment(Qt::AlignCenter);
    return item;
}

} // namespace

ResolutionManageWidget::ResolutionManageWidget(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::ResolutionManageWidget)
{
    ui->setupUi(this);
    // Another client's change reaches the library first; the table follows
    // once the current event is done, never from inside a row's own click.
    connect(ResolutionManager::getInstance(), &ResolutionManager::itemsChanged, this,
            [this]() {
                // Before the first show there is nothing to bring up to date; showEvent does the
                // first fill.
                if (m_filled)
                    refreshResolutionList();
            },
            Qt::QueuedConnection);
}

ResolutionManageWidget::~ResolutionManageWidget()
{
    delete ui;
}

void ResolutionManageWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Only the first show fills the table; later shows rely on the refreshes after changes.
    if (m_filled)
        return;
    m_filled = true;
    refreshResolutionList();
}

void ResolutionManageWidget::refreshResolutionList()
{
    const bool matrix = DeviceConfigManage::getInstance()->isMatrix();
    ui->tableWidget->clearContents();
    // Removing the rows also removes their button cells, so the row numbers captured by the new
    // buttons match the new rows.
    ui->tableWidget->setRowCount(0);
    const QList<_RESOLUTION_INFO> list = ResolutionManager::getInstance()->itemList();
    for (int row = 0; row < list.size(); ++row) {
        const _RESOLUTION_INFO &entry = list.at(row);
        ui->tableWidget->insertRow(row);
        QTableWidgetItem *number = centred(QString::number(row + 1));
        // The number shown is just the position in the list, from 1. The entry's own index, which
        // edit and delete work with, is kept beside it as item data.
        number->setData(IndexRole, entry.index);
        ui->tableWidget->setItem(row, 0, number);
        ui->tableWidget->setItem(row, 1, centred(entry.name));
        ui->tableWidget->setItem(row, 2, centred(QString::number(entry.hActive) + QStringLiteral("px")));
        ui->tableWidget->setItem(row, 3, centred(QString::number(entry.vActive) + QStringLiteral("px")));
        ui->tableWidget->setItem(row, 4, centred(QString::number(entry.refreshRate) + QStringLiteral("Hz")));
        // On a matrix device the first MatrixFixedRows rows get no buttons at all, and the rows
        // after them can be edited but not deleted. On other devices each row gets both buttons.
        if (matrix && row < MatrixFixedRows)
            continue;
        ui->tableWidget->setCellWidget(row, 5, operationCell(row, entry, !matrix));
    }
    // The names are the longest texts; they are shown whole.
    const int width = ui->tableWidget->columnWidth(1);
    // Fitting can also narrow the column, so the earlier width serves as a minimum: from 200,
    // names that need 150 leave it at 200, and names that need 260 widen it to 260.
    ui->tableWidget->resizeColumnToContents(1);
    if (ui->tableWidget->columnWidth(1) < width)
        ui->tableWidget->setColumnWidth(1, width);
}

QWidget *ResolutionManageWidget::operationCell(int row, const _RESOLUTION_INFO &entry, bool withDelete)
{
    // Created without a parent; the table takes ownership in setCellWidget.
    auto *cell = new QWidget;
    auto *layout = new QHBoxLayout(cell);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addStretch();
    auto *edit = new QPushButton(tr("Edit"), cell);
    edit->setObjectName(QStringLiteral("pushButtonRowEdit"));
    layout->addWidget(edit);
    // row and entry are captured by value, because the list they come from is local to
    // refreshResolutionList and gone by the time of a click.
    connect(edit, &QPushButton::clicked, this, [this, row, entry]() {
        ui->tableWidget->selectRow(row);
        pushButtonEdit_clicked(entry.index);
    });
    if (withDelete) {
        auto *remove = new QPushButton(tr("Delete"), cell);
        remove->setObjectName(QStringLiteral("pushButtonRowDelete"));
        layout->addWidget(remove);
        connect(remove, &QPushButton::clicked, this, [this, row, entry]() {
            ui->tableWidget->selectRow(row);
            pushButtonDelete_clicked(entry.index);
        });
    }
    layout->addStretch();
    return cell;
}

// Runs the dialog modally and returns true only when it was accepted, so that callers refresh and
// report success only then. An index of -1 is passed for a new resolution.
bool ResolutionManageWidget::runEditor(int index, bool modify)
{
    DetailedResolutionDialog dialog(this);
    dialog.setMode(0);
    if (modify)
        dialog.setModify(true);
    dialog.setResolution(index);
    return dialog.exec() == QDialog::Accepted;
}

void ResolutionManageWidget::on_pushButtonAdd_clicked()
{
    // The limit is checked before the dialog opens, so nobody fills in an entry that has no room.
    // The count is that of the table's rows, as of the last refresh.
    if (ui->tableWidget->rowCount() >= MaxRows) {
        MessageBoxDialog::critical(this, tr("资源超限，操作无效！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    if (!runEditor(-1, false))
        return;
    refreshResolutionList();
    MessageBoxDialog::success(this, tr("添加分辨率成功！"), __FILE__, __LINE__, Q_FUNC_INFO);
}

void ResolutionManageWidget::pushButtonEdit_clicked(int index)
{
    if (!runEditor(index, true))
        return;
    refreshResolutionList();
    MessageBoxDialog::success(this, tr("修改分辨率成功！"), __FILE__, __LINE__, Q_FUNC_INFO);
}

void ResolutionManageWidget::pushButtonDelete_clicked(int index)
{
    if (!MessageBoxDialog::question(this, tr("Are you sure you want to delete!"), __FILE__, __LINE__, Q_FUNC_INFO))
        return;
    // The guard lives until the method returns, so it also spans the refresh and the message boxes
    // below. processEvents lets pending events such as repaints through before the call to remove.
    MaskGuard mask;
    QCoreApplication::processEvents();
    if (!ResolutionManager::getInstance()->remove(index)) {
        MessageBoxDialog::critical(this, tr("Delete failed!"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    refreshResolutionList();
    MessageBoxDialog::success(this, tr("删除分辨率成功！"), __FILE__, __LINE__, Q_FUNC_INFO);
}

bool ResolutionManageWidget::writeListFile(QIODevice *device, const std::set<_RESOLUTION_INFO> &list)
{
    QDataStream out(device);
    // The stream version is pinned, and import sets the same one, so the encoding does not change
    // with the Qt version in use.
    out.setVersion(BackupFile::StreamVersion);
    out << ListFileMagic << listFileVersion();
    BackupFile::writeResolutionList(out, list);
    // A QDataStream keeps its first error, so this one check covers the header and all the
    // records.
    return out.status() == QDataStream::Ok;
}

void ResolutionManageWidget::on_pushButtonExport_clicked()
{
    QString selectedFilter;
    QString path = QFileDialog::getSaveFileName(this, tr("导出分辨率配置"), QString(), tr("配置文件(*.dat)"),
                                                &selectedFilter);
    if (path.isEmpty())
        return;
    path = FilterSuffix::withSuffix(path, selectedFilter);
    // Written aside and put in place only when whole: a full disk keeps the
    // old file rather than leaving half of a new one.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        MessageBoxDialog::critical(this, tr("打开文件失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    const std::set<_RESOLUTION_INFO> list = ResolutionManager::getInstance()->items();
    // commit() is what replaces the target file. If it or the writing fails, cancelWriting
    // discards the temporary file and a file already at that path stays as it was.
    if (!writeListFile(&file, list) || !file.commit()) {
        file.cancelWriting();
        MessageBoxDialog::critical(this, tr("写入文件失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    qCDebug(lcClient) << "OutputFormatConfList" << list.size() << path;
    MessageBoxDialog::success(this, tr("导出配置文件成功！"), __FILE__, __LINE__, Q_FUNC_INFO);
}

void ResolutionManageWidget::on_pushButtonImport_clicked()
{
    const QString path = QFileDialog::getOpenFileName(this, tr("导入分辨率配置"), QString(), tr("配置文件(*.dat)"));
    if (path.isEmpty())
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        MessageBoxDialog::critical(this, tr("打开文件失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    // 256 records of a few hundred bytes at the most: a larger file (or a
    // device that tells no size) is none of ours and is not read into memory.
    if (file.isSequential() || file.size() > MaxListFileBytes) {
        MessageBoxDialog::critical(this, tr("不是有效的配置文件！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    QDataStream in(&file);
    in.setVersion(BackupFile::StreamVersion);
    // A file too short for a field reads it as 0, which no check accepts.
    qint32 magic = 0;
    in >> magic;
    if (in.status() != QDataStream::Ok)
        magic = 0;
    if (magic != ListFileMagic) {
        MessageBoxDialog::critical(this, tr("不是有效的配置文件！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    qint32 version = 0;
    in >> version;
    if (in.status() != QDataStream::Ok)
        version = 0;
    // Each part comes from its own byte: 0x01020304 is logged as V1.2.3.4.
    qCDebug(lcClient).noquote() << QString::asprintf("备份文件版本:V%d.%d.%d.%d", (version >> 24) & 15,
                                                     (version >> 16) & 15, (version >> 8) & 15, version & 15);
    // Only an exact match passes; a file of an older or a newer version is refused alike.
    if (version != listFileVersion()) {
        MessageBoxDialog::critical(this, tr("配置文件版本不匹配！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    // Held to the end of the method, as in the delete; from here on the list may change.
    MaskGuard mask;
    QCoreApplication::processEvents();
    // The checks above have consumed the 8 bytes of magic and version. import is given the file
    // from its first byte, so without the seek it would get only the records.
    file.seek(0);
    if (!ResolutionManager::getInstance()->import(file.readAll())) {
        MessageBoxDialog::critical(this, tr("导入分辨率配置文件失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    refreshResolutionList();
    MessageBoxDialog::success(this, tr("导入分辨率配置文件成功！"), __FILE__, __LINE__, Q_FUNC_INFO);
}
