#pragma once

#include "DeviceResult.h"
#include "DeviceState.h"

#include <QByteArray>
#include <QStringList>

// The subtitle bitmap of a video-wall processor: one picture for the device,
// rows of one-bit pixels packed most significant bit first. The caption's
// settings (text, colours, speed, shown or hidden) are the subtitle record of
// the state; the bitmap is what the device scrolls.
class WallSubtitle
{
public:
    static constexpr int MaxRowBits = 15360;
    static constexpr int MaxHeight = 540;
    static constexpr int MaxBytes = MaxRowBits / 8 * MaxHeight;

    explicit WallSubtitle(const DeviceState& state);

    // A row is bitmap.size() * 8 / height bits: refused unless that divides
    // evenly, is a multiple of 8, at least width and at most 15360, with
    // height 1..540 and width at least 1.
    DeviceResult upload(const QByteArray& bitmap, int width, int height);

    bool hasBitmap() const { return !m_bitmap.isEmpty(); }
    QByteArray bitmap() const { return m_bitmap; }
    int width() const { return m_width; }
    int height() const { return m_height; }
    int rowBits() const { return m_height > 0 ? int(qint64(m_bitmap.size()) * 8 / m_height) : 0; }

    QStringList status() const;

private:
    const DeviceState& m_state;
    QByteArray m_bitmap;
    int m_width = 0;
    int m_height = 0;
};
