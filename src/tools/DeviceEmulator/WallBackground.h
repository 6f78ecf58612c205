#pragma once

#include "DeviceResult.h"
#include "DeviceState.h"

#include <QByteArray>
#include <QImage>
#include <QStringList>

// The background picture of a video-wall processor: one picture for the
// device, shown on a group while that group holds a background window (a
// window record with the background flag over the whole wall, below the
// other windows). Each screen shows the part of the picture stretched over
// the wall that lies on it.
class WallBackground
{
public:
    static constexpr int MaxWidth = 3840;
    static constexpr int MaxHeight = 2160;
    static constexpr int WidthStep = 64;
    static constexpr int MaxBytes = 3 * 1024 * 1024;
    // The background window's id: above every id a client may open.
    static constexpr int WindowId = 1024;

    WallBackground(DeviceState& state, ChangeNotifier notify);

    // Refused unless the bytes decode to a picture of at most 3840 x 2160
    // with a width that is a multiple of 64, in at most 3 MiB; the size is
    // read from the header before anything is decoded.
    DeviceResult upload(const QByteArray& picture);
    // Adds or removes the current group's background window; the others learn
    // the group's window list from windowListChanged. Opening needs a picture.
    DeviceResult open();
    DeviceResult close();
    // A factory reset or a new configuration: the stored picture is gone
    // (the state replaced at the same time holds no background window).
    void reset();
    // The group the last open or close acted on.
    int lastGroup() const { return m_lastGroup; }

    bool hasPicture() const { return !m_picture.isNull(); }
    QSize pictureSize() const { return m_picture.size(); }
    QByteArray pictureBytes() const { return m_bytes; }
    bool isOpen(int group) const;
    // The JPEG of the part of the picture on the screen of output port on the
    // group; empty when the group shows no background or has no such screen.
    QByteArray tile(int group, int port) const;

    QStringList status() const;

    // Test knob: tiles come as bytes that are no JPEG, as from a damaged
    // device. Not device state: a reset leaves it.
    void setTileGarbage(bool on) { m_tileGarbage = on; }
    bool tileGarbage() const { return m_tileGarbage; }

private:
    void announce(int group) const;

    DeviceState& m_state;
    ChangeNotifier m_notify;
    QByteArray m_bytes;
    QImage m_picture;
    int m_lastGroup = -1;
    bool m_tileGarbage = false;
};
