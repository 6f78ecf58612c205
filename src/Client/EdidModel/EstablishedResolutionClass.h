#pragma once

#include <QtGlobal>

// The three established-timing bytes of block 0, kept through a mask of the
// modes the program offers.
class EstablishedResolutionClass
{
public:
    EstablishedResolutionClass();
    ~EstablishedResolutionClass();
    EstablishedResolutionClass(const EstablishedResolutionClass &) = delete;
    EstablishedResolutionClass &operator=(const EstablishedResolutionClass &) = delete;

    bool Read(const uchar *bytes, int length);
    bool Write(uchar *out, int length);

    int byteCount = 3;
    uchar *mask = nullptr;
    uchar *bits = nullptr;
};
