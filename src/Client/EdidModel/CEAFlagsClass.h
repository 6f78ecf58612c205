#pragma once

#include <QtGlobal>

// The two YCbCr support bits of a CTA-861 header byte 3, with the saved
// copies that stand for the lists' undo and redo snapshots.
class CEAFlagsClass
{
public:
    bool Read(const uchar *byte3);
    bool Save();
    bool Write(uchar *byte3) const;

    uchar ycbcr422 = 0;
    uchar undoYcbcr422 = 0;
    uchar redoYcbcr422 = 0;
    uchar ycbcr444 = 0;
    uchar undoYcbcr444 = 0;
    uchar redoYcbcr444 = 0;
};
