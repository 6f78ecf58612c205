#pragma once

// Qt 5.15 reserves the length a CBOR string declares before it reads the
// string: twelve bytes that claim a 2 GiB string make it reserve 2 GiB. The
// harnesses read the structure of their own inputs only from CBOR whose
// strings fit in the bytes there are, so that a run is spent on the code under
// test; the code under test itself always gets the bytes as they stand.

#include "DeviceLink.h"

#include <QByteArray>

namespace FuzzCbor {

// False when a string, byte string or container declares more bytes than
// follow it. Malformed CBOR is not judged here: the decoder refuses it
// without reserving anything.
inline bool hasHonestLengths(const QByteArray &data)
{
    return DeviceLink::checkCborHeaders(data) != DeviceLink::CborHeaders::Lying;
}

} // namespace FuzzCbor
