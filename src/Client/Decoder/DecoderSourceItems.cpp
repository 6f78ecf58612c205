/*
 * Builds the tree items for groups and sources and reads them back. SourceKindRole tells the two
 * kinds apart. A source item carries its whole VideoSource serialized under SourceExtraRole;
 * source() restores it from there, so the visible texts are for display only. makeSourceItem sets
 * what is the same for all sources and leaves the rest to fillSourceItem, which can also refresh
 * an existing item.
 */
#include "Decoder/DecoderSourceItems.h"

#include "Decoder/StreamUriTemplates.h"
#include "Decoder/VideoSourcePayload.h"
#include "Log/ClientLogging.h"

#include "UICanvas/SourceItemRole.h"

#include <QIcon>
#include <QTreeWidgetItem>

namespace pb = com::qz::protobuf;

namespace {

const QString GroupKind = QStringLiteral("group");
const QString SourceKind = QStringLiteral("ipc");

} // namespace

QTreeWidgetItem* DecoderSourceItems::makeGroupItem(const QString& name)
{
    auto* item = new QTreeWidgetItem;
    item->setText(0, name);
    item->setData(0, SourceKindRole, GroupKind);
    item->setIcon(0, QIcon(QStringLiteral(":/icons/folder")));
    // Without the drag flag a group cannot be dragged, unlike the sources in it.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

QTreeWidgetItem* DecoderSourceItems::makeSourceItem(const pb::VideoSource& source, bool columns)
{
    auto* item = new QTreeWidgetItem;
    // A source has no port index; the decoder panel keeps those under this role on its port items.
    item->setData(0, SourceIndexRole, -1);
    item->setData(0, SourceKindRole, SourceKind);
    item->setIcon(0, QIcon(QStringLiteral(":/icons/resource/icons/ipc.png")));
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled);
    fillSourceItem(item, source, columns);
    return item;
}

void DecoderSourceItems::fillSourceItem(QTreeWidgetItem* item, const pb::VideoSource& source, bool columns)
{
    item->setText(0, VideoSourcePayload::text(source.name()));
    item->setData(0, SourceExtraRole, VideoSourcePayload::serialize(source));
    // The payload is stored by now, so an item with only its name filled in can still be read by
    // source().
    if (!columns)
        return;
    item->setText(1, StreamUriTemplates::deviceTypeName(source.devicetype()));
    item->setText(2, VideoSourcePayload::text(source.addr()));
    item->setText(3, VideoSourcePayload::text(source.username()));
    item->setText(4, QString::number(source.mediaport()));
}

bool DecoderSourceItems::isGroup(const QTreeWidgetItem* item)
{
    // An item without a kind, such as a port item of the panel, yields an empty string and is
    // neither group nor source.
    return item && item->data(0, SourceKindRole).toString() == GroupKind;
}

bool DecoderSourceItems::isSource(const QTreeWidgetItem* item)
{
    return item && item->data(0, SourceKindRole).toString() == SourceKind;
}

bool DecoderSourceItems::source(const QTreeWidgetItem* item, pb::VideoSource* out)
{
    if (item && VideoSourcePayload::fromVariant(item->data(0, SourceExtraRole), out))
        return true;
    qCWarning(lcClient) << "decoder source item skipped: its data is no video source";
    return false;
}
