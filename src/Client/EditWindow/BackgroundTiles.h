#pragma once

#include <QImage>
#include <QString>

class UICanvasItemManager;

// The background picture on the screens: one tile per screen, fetched from
// the device once and kept as a JPEG file in the library's temporary folder
// until the next login empties it (or a new picture is uploaded).
class BackgroundTiles
{
public:
    // "<temporary folder>/BKG/download"
    static QString folder();
    // The cache file of the n-th valid screen of group, on output port.
    static QString path(int group, int n, int port);
    // From the cache file, else from the device (and then written to the
    // cache); a null image when the device has none.
    static QImage tile(int group, int n, int port);
    // Every screen item, in node-name order, gets its tile; a screen without
    // a valid output port keeps its picture and takes no number.
    static void apply(UICanvasItemManager *manager);
    // Drops every cached tile: the device shows another picture now.
    static void clear();
};
