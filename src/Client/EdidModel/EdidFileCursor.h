#pragma once

#include <QByteArray>
#include <QtGlobal>

class QIODevice;

// A forward reader over an EDID file with the scans that the text forms
// need. Numbers saturate instead of overflowing, so that hostile text can
// only ever give a large value, never undefined behaviour. At most one small
// chunk of the device is held at a time, whatever the file size.
class EdidFileCursor
{
public:
    explicit EdidFileCursor(QIODevice *device);

    bool Rewind();
    // Next byte, or -1 at the end.
    int Get();
    // Byte at offset ahead of the current one without taking it, or -1.
    int Peek(int ahead = 0);
    // Up to length bytes; returns how many came.
    int Read(uchar *out, int length);
    // At most size - 1 bytes up to and including a line feed, terminated
    // with 0; false when the file had ended before any byte.
    bool ReadLine(char *out, int size, int *length = nullptr);
    bool SkipWhiteSpace();
    // A hexadecimal number: optional sign, optional 0x, digits; width counts
    // all of them (0 for no limit).
    bool ScanHex(quint32 *value, int width = 0);
    // A word of at most maxLength bytes after white space.
    bool ScanWord(int maxLength);

    // The same rules on a text already in memory; false when nothing scans.
    static bool ParseHex(const char *text, quint32 *value);
    static bool ParseDecimal(const char *text, int *value);

private:
    bool Fill(int ahead);

    QIODevice *m_device;
    QByteArray m_chunk;
    int m_position = 0;
};
