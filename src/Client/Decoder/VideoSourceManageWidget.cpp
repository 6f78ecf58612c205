/*
 * Keeps the whole source list as items in a tree and exchanges it with the decoder as one message.
 * Adding, editing, deleting and clearing change the tree alone; Save walks the tree and sends its
 * content, Refresh replaces the tree with what the decoder returns. Sources outside a group travel
 * in groups with an empty name, and both directions rely on that. During either request the
 * controls are disabled.
 */
#include "Decoder/VideoSourceManageWidget.h"

#include "Common/InputDialog.h"
#include "Decoder/DecoderLeftWidget.h"
#include "Decoder/DecoderSourceItems.h"
#include "Decoder/VideoSourceConfigDialog.h"
#include "MessageBox/MessageBoxDialog.h"
#include "ui_VideoSourceManageWidget.h"

#include "Mirandel/DecoderCommunication.h"

#include <QScopeGuard>

namespace pb = com::qz::protobuf;

VideoSourceManageWidget::VideoSourceManageWidget(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui::VideoSourceManageWidget)
{
    ui->setupUi(this);
}

VideoSourceManageWidget::~VideoSourceManageWidget()
{
    delete ui;
}

void VideoSourceManageWidget::setWaiting(bool waiting)
{
    for (QWidget* widget : {static_cast<QWidget*>(ui->treeWidgetVideoSource), static_cast<QWidget*>(ui->pushButtonAddGroup),
                            static_cast<QWidget*>(ui->pushButtonAdd), static_cast<QWidget*>(ui->pushButtonDelete),
                            static_cast<QWidget*>(ui->pushButtonClear), static_cast<QWidget*>(ui->pushButtonSave),
                            static_cast<QWidget*>(ui->pushButtonRefresh)})
        widget->setEnabled(!waiting);
}

void VideoSourceManageWidget::on_pushButtonAddGroup_clicked()
{
    InputDialog dialog(nullptr, tr("添加分组"), tr("请输入分组名："), QString());
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QString name = dialog.text();
    // Refresh takes an empty group name as the mark of ungrouped sources, so a group saved without
    // a name would come back without its item.
    if (name.isEmpty()) {
        MessageBoxDialog::critical(nullptr, tr("名称不能为空！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    QTreeWidgetItem* group = DecoderSourceItems::makeGroupItem(name);
    ui->treeWidgetVideoSource->addTopLevelItem(group);
    // Made current so that the next added source goes into this group.
    ui->treeWidgetVideoSource->setCurrentItem(group);
}

void VideoSourceManageWidget::on_pushButtonAdd_clicked()
{
    VideoSourceConfigDialog dialog(nullptr);
    if (dialog.exec() != QDialog::Accepted)
        return;
    QTreeWidgetItem* item = DecoderSourceItems::makeSourceItem(dialog.videoSource(), true);
    QTreeWidgetItem* current = ui->treeWidgetVideoSource->currentItem();
    // A source joins the selected group, or the group of the selected source, at its end;
    // otherwise it goes to the top level.
    if (DecoderSourceItems::isGroup(current))
        current->addChild(item);
    else if (current && current->parent())
        current->parent()->addChild(item);
    else
        ui->treeWidgetVideoSource->addTopLevelItem(item);
    ui->treeWidgetVideoSource->setCurrentItem(item);
}

void VideoSourceManageWidget::on_treeWidgetVideoSource_itemDoubleClicked(QTreeWidgetItem* item, int)
{
    if (!DecoderSourceItems::isSource(item))
        return;
    pb::VideoSource source;
    if (!DecoderSourceItems::source(item, &source))
        return;
    VideoSourceConfigDialog dialog(nullptr);
    dialog.setVideoSource(source);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Rewrites the item in place, so its group and position stay.
    DecoderSourceItems::fillSourceItem(item, dialog.videoSource(), true);
}

void VideoSourceManageWidget::on_pushButtonDelete_clicked()
{
    // Deleting an item takes it out of the tree together with its children, so a group goes with
    // its sources. With nothing selected the pointer is null and delete does nothing.
    delete ui->treeWidgetVideoSource->currentItem();
}

void VideoSourceManageWidget::on_pushButtonClear_clicked()
{
    ui->treeWidgetVideoSource->clear();
}

void VideoSourceManageWidget::on_pushButtonSave_clicked()
{
    pb::VideoSourceGroupManage groups;
    int number = 0;
    // Numbers run on across groups: a group of two sources and a lone one after it get 0, 1 and 2.
    // An item whose bytes do not parse is left out and uses no number.
    const auto append = [&number](pb::VideoSourceGroup* group, const QTreeWidgetItem* item) {
        pb::VideoSource source;
        if (!DecoderSourceItems::source(item, &source))
            return;
        source.set_param8(number++);
        *group->add_videosource() = source;
    };
    QTreeWidget* tree = ui->treeWidgetVideoSource;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* top = tree->topLevelItem(i);
        // Each top-level item becomes one group; a lone source gets one of its own with the name
        // left empty.
        pb::VideoSourceGroup* group = groups.add_videosourcegroup();
        if (DecoderSourceItems::isGroup(top))
            group->set_groupname(top->text(0).toStdString());
        else if (DecoderSourceItems::isSource(top))
            append(group, top);
        for (int c = 0; c < top->childCount(); ++c)
            append(group, top->child(c));
    }
    setWaiting(true);
    // Enables the controls again if the request leaves by an exception. The normal paths dismiss
    // it and do so by hand, before the message box opens rather than after it closes.
    auto done = qScopeGuard([this] { setWaiting(false); });
    if (!DecoderCommunication::getInstance()->setVideoSource(groups)) {
        done.dismiss();
        setWaiting(false);
        MessageBoxDialog::critical(nullptr, tr("保存视频源失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    done.dismiss();
    setWaiting(false);
    if (DecoderLeftWidget* panel = DecoderLeftWidget::instance())
        panel->refreshVideoSource();
    MessageBoxDialog::success(nullptr, tr("保存成功！"), __FILE__, __LINE__, Q_FUNC_INFO);
}

void VideoSourceManageWidget::on_pushButtonRefresh_clicked()
{
    pb::VideoSourceGroupManage groups;
    setWaiting(true);
    const bool read = DecoderCommunication::getInstance()->getVideoSource(&groups);
    setWaiting(false);
    if (!read) {
        MessageBoxDialog::critical(nullptr, tr("获取视频源失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    QTreeWidget* tree = ui->treeWidgetVideoSource;
    // Cleared only after a successful read, so a failure keeps the local edits; a success drops
    // those not saved.
    tree->clear();
    for (const pb::VideoSourceGroup& group : groups.videosourcegroup()) {
        QTreeWidgetItem* parent = nullptr;
        if (!group.groupname().empty()) {
            parent = DecoderSourceItems::makeGroupItem(QString::fromStdString(group.groupname()));
            tree->addTopLevelItem(parent);
            tree->setCurrentItem(parent);
        }
        for (const pb::VideoSource& source : group.videosource()) {
            QTreeWidgetItem* item = DecoderSourceItems::makeSourceItem(source, true);
            if (parent)
                parent->addChild(item);
            else
                tree->addTopLevelItem(item);
            tree->setCurrentItem(item);
        }
    }
    // Expanded first, since the column width is measured from the visible rows.
    tree->expandAll();
    // Names are shown whole, not cut to the column's first width.
    tree->resizeColumnToContents(0);
}
