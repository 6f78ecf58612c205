#pragma once

#include "NetSdkRecords.h"

#include <QByteArray>
#include <QDataStream>
#include <QMap>
#include <QString>

#include <set>

// The configuration backup file: a Qt data stream (version 19, big-endian)
// of a header, the device and network records, the resolution, user, input
// group, screen group and scene lists, and a tail that is the device scene
// data with the routing map on a matrix switcher, the open windows otherwise.
// Writers never fail; readers check every count and length against the
// bytes that are left before they loop or allocate, and leave the stream's
// status not Ok when the data runs out or does not hold together.
namespace BackupFile {

constexpr qint32 Signature = 0x20221125;
constexpr int StreamVersion = QDataStream::Qt_5_13; // 19
QString formatVersionText();
// "a.b.c.d" with the low 4 bits of each part.
qint32 packVersion(const QString &text);
QString unpackVersion(qint32 packed);

QDataStream &writeDeviceSection(QDataStream &out, const NET_SDK::_DEV_INFO &dev);
QDataStream &writeNetworkSection(QDataStream &out, const NET_SDK::_NET_CFG &net);
QDataStream &writeResolutionList(QDataStream &out, const std::set<NET_SDK::_RESOLUTION_INFO> &list);
QDataStream &writeUserList(QDataStream &out, const std::set<NET_SDK::_USER_INFO> &list);
QDataStream &writeInputGroupList(QDataStream &out, const std::set<NET_SDK::_INPUT_GROUP_INFO> &list);
QDataStream &writeScreenGroupList(QDataStream &out, const std::set<NET_SDK::_SCREEN_GROUP_INFO> &list);
QDataStream &writeSceneList(QDataStream &out, const std::set<NET_SDK::_SCENE_INFO> &list);
QDataStream &writeWindowList(QDataStream &out, const std::set<NET_SDK::_WINDOW_INFO> &list);
QDataStream &writeMatrixTail(QDataStream &out, const QByteArray &sceneData, const QMap<int, int> &routes);

QDataStream &readDeviceSection(QDataStream &in, NET_SDK::_DEV_INFO &dev);
QDataStream &readNetworkSection(QDataStream &in, NET_SDK::_NET_CFG &net);
QDataStream &readResolutionList(QDataStream &in, std::set<NET_SDK::_RESOLUTION_INFO> &list);
QDataStream &readUserList(QDataStream &in, std::set<NET_SDK::_USER_INFO> &list);
QDataStream &readInputGroupList(QDataStream &in, std::set<NET_SDK::_INPUT_GROUP_INFO> &list);
QDataStream &readScreenGroup(QDataStream &in, NET_SDK::_SCREEN_GROUP_INFO &group);
QDataStream &readScreenGroupList(QDataStream &in, std::set<NET_SDK::_SCREEN_GROUP_INFO> &list);
QDataStream &readScene(QDataStream &in, NET_SDK::_SCENE_INFO &scene);
QDataStream &readSceneList(QDataStream &in, std::set<NET_SDK::_SCENE_INFO> &list);
QDataStream &readWindowList(QDataStream &in, std::set<NET_SDK::_WINDOW_INFO> &list);
QDataStream &readMatrixTail(QDataStream &in, QByteArray &sceneData, QMap<int, int> &routes);

// Everything a backup file holds.
struct Contents
{
    NET_SDK::_DEV_INFO dev;
    NET_SDK::_NET_CFG net;
    std::set<NET_SDK::_RESOLUTION_INFO> resolutions;
    std::set<NET_SDK::_USER_INFO> users;
    std::set<NET_SDK::_INPUT_GROUP_INFO> inputGroups;
    std::set<NET_SDK::_SCREEN_GROUP_INFO> screenGroups;
    std::set<NET_SDK::_SCENE_INFO> scenes;
    std::set<NET_SDK::_WINDOW_INFO> windows; // tail of a video-wall processor
    QByteArray sceneData;                    // tail of a matrix switcher
    QMap<int, int> routes;                   // the same
};

enum class ReadResult { Ok, NotBackup, VersionMismatch, Damaged };

// The whole file, header included; matrix chooses the tail. The file's
// packed version goes to *version when given (also on a mismatch).
ReadResult read(const QByteArray &bytes, bool matrix, Contents *contents, qint32 *version = nullptr);
QByteArray write(const Contents &contents, bool matrix);

} // namespace BackupFile
