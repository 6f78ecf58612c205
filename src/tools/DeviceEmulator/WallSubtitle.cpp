/*
 * Checks and keeps the uploaded subtitle bitmap with its text size. The subtitle's record stays in
 * the DeviceState, which is read here just for the status.
 */
#include "WallSubtitle.h"

WallSubtitle::WallSubtitle(const DeviceState& state)
    : m_state(state)
{
}

DeviceResult WallSubtitle::upload(const QByteArray& bitmap, int width, int height)
{
    if (height < 1 || height > MaxHeight)
        return DeviceResult::failure(QStringLiteral("bad subtitle height"));
    if (width < 1)
        return DeviceResult::failure(QStringLiteral("bad subtitle width"));
    if (bitmap.isEmpty() || bitmap.size() > MaxBytes)
        return DeviceResult::failure(QStringLiteral("bad subtitle size"));
    // The row length is not sent but derived from the byte count. For a text 100 wide and 16 high,
    // 208 bytes are 1664 bits or 104 a row: whole bytes and wide enough. 200 bytes give 100 a row,
    // which is no multiple of 8, and are refused. The height test above keeps the division from
    // meeting zero.
    const qint64 bits = qint64(bitmap.size()) * 8;
    if (bits % height != 0)
        return DeviceResult::failure(QStringLiteral("subtitle rows do not divide evenly"));
    const qint64 row = bits / height;
    if (row % 8 != 0 || row < width || row > MaxRowBits)
        return DeviceResult::failure(QStringLiteral("bad subtitle row length"));
    // Written together after the last check, so a refused upload keeps the former bitmap with its
    // matching size.
    m_bitmap = bitmap;
    m_width = width;
    m_height = height;
    return DeviceResult::success();
}

QStringList WallSubtitle::status() const
{
    // The bitmap size in this record is reported apart from that of the uploaded bitmap, as the
    // two are set separately.
    const NET_SDK::_SCREEN_OSD_INFO& osd = m_state.osd;
    QStringList lines;
    lines << QStringLiteral("subtitle %1, speed %2, bitmap %3 x %4, text \"%5\"")
                 .arg(osd.visible ? QStringLiteral("shown") : QStringLiteral("hidden"))
                 .arg(osd.scrollSpeed)
                 .arg(osd.bitmapWidth)
                 .arg(osd.bitmapHeight)
                 .arg(osd.text);
    if (hasBitmap())
        lines << QStringLiteral("subtitle bitmap uploaded: text %1 x %2, rows of %3 bits, %4 bytes")
                     .arg(m_width)
                     .arg(m_height)
                     .arg(rowBits())
                     .arg(m_bitmap.size());
    else
        lines << QStringLiteral("subtitle bitmap: none");
    return lines;
}
