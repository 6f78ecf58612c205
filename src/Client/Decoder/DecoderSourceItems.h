#pragma once

#include "VideoSourceProto.pb.h"

#include <QString>

class QTreeWidgetItem;

// The group and source items of the decoder source trees (the panel's and the
// video source manager's), with the roles the canvas drop reads.
class DecoderSourceItems
{
public:
    DecoderSourceItems() = delete;

    static QTreeWidgetItem* makeGroupItem(const QString& name);
    // columns: the manager's five columns (name, type, address, user, media port); else the name only.
    static QTreeWidgetItem* makeSourceItem(const com::qz::protobuf::VideoSource& source, bool columns);
    // Puts the source into an existing source item (texts and bytes).
    static void fillSourceItem(QTreeWidgetItem* item, const com::qz::protobuf::VideoSource& source, bool columns);
    static bool isGroup(const QTreeWidgetItem* item);
    static bool isSource(const QTreeWidgetItem* item);
    // The item's source; false (with a log line) when its bytes do not parse.
    static bool source(const QTreeWidgetItem* item, com::qz::protobuf::VideoSource* out);
};
