#pragma once

// Qt 5.15 reserves the length a CBOR string declares before it reads the
// string: twelve bytes that claim a 2 GiB string make it reserve 2 GiB. The
// harnesses read the structure of their own inputs only from CBOR whose
// strings fit in the bytes there are, so that a run is spent on the code under
// test; the code under test itself always gets the bytes as they stand.

#include <QByteArray>
#include <QCborStreamReader>

namespace FuzzCbor {

// False when a string or byte string (or a chunk of one) declares more bytes
// than follow it. Malformed CBOR is not judged here: the decoder refuses it
// without reserving anything.
inline bool hasHonestLengths(const QByteArray &data)
{
    QCborStreamReader reader(data);
    int depth = 0;
    while (reader.lastError() == QCborError::NoError) {
        if (!reader.hasNext()) {
            if (depth == 0 || !reader.leaveContainer())
                return true;
            --depth;
            continue;
        }
        if (reader.isString() || reader.isByteArray()) {
            const bool text = reader.isString();
            QCborStreamReader::StringResultCode status = QCborStreamReader::Ok;
            while (status == QCborStreamReader::Ok) {
                if (reader.currentStringChunkSize() > data.size() - reader.currentOffset())
                    return false;
                status = text ? reader.readString().status : reader.readByteArray().status;
            }
            if (status == QCborStreamReader::Error)
                return true;
        } else if (reader.isContainer()) {
            if (!reader.enterContainer())
                return true;
            ++depth;
        } else if (!reader.next()) {
            return true;
        }
    }
    return true;
}

} // namespace FuzzCbor
