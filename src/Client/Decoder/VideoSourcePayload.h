#pragma once

#include "VideoSourceProto.pb.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

// A decoder video source as it crosses the decoder pages: the VideoSource
// message serialised to protobuf bytes (tree item data, the "ipc" drag, the
// channel cells). Every byte array that arrives is parsed here, its result
// checked; no page reads the bytes itself.
class VideoSourcePayload
{
public:
    VideoSourcePayload() = delete;

    // False for empty bytes (no source bound), bytes that do not parse and
    // sources whose texts are not UTF-8; source is untouched then.
    static bool parse(const QByteArray& bytes, com::qz::protobuf::VideoSource* source);
    // A variant holding bytes (QByteArray or a QString of Latin-1 bytes is refused: only bytes).
    static bool fromVariant(const QVariant& value, com::qz::protobuf::VideoSource* source);
    // Zero bytes for an empty source.
    static QByteArray serialize(const com::qz::protobuf::VideoSource& source);

    static QString text(const std::string& utf8) { return QString::fromStdString(utf8); }
    static std::string utf8(const QString& text) { return text.toStdString(); }
};
