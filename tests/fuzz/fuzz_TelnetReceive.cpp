// What a telnet server sends, as the client's receive path translates it,
// in reads of any length (longer than a socket read, too). Whatever comes,
// the translation stays within its buffers, hands on no more user data than
// it received (a held CR or LF coming out one read later), keeps the
// subnegotiation within its limit and its state within the machine.
//
// The input is a list of reads: a length byte, then that many bytes; the
// length byte 255 is followed by a two-byte length (up to 4000) instead.

#include "FuzzApplication.h"
#include "Peripherals/QTelnet.h"

#include <QCoreApplication>

#include <algorithm>
#include <vector>

namespace {

class FuzzTelnet : public QTelnet
{
public:
    using QTelnet::negotiationState;
    using QTelnet::subnegotiationBuffer;
    using QTelnet::translateIncoming;
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzApplication::make<QCoreApplication>();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzTelnet telnet;
    qint64 handedOn = 0;
    QObject::connect(&telnet, &QTelnet::newData, [&handedOn](const char *buff, int len) {
        if (!buff || len <= 0 || len > QTelnet::BufferSize)
            FuzzApplication::finding("newData handed on an empty or oversized buffer");
        handedOn += len;
    });

    qint64 received = 0;
    size_t at = 0;
    while (at < size) {
        size_t length = data[at++];
        if (length == 255 && at + 2 <= size) {
            length = (size_t(data[at]) << 8 | data[at + 1]) % 4001;
            at += 2;
        }
        length = std::min(length, size - at);
        // A read of its own allocation, so that a read past it is caught.
        const std::vector<char> read(data + at, data + at + length);
        at += length;
        const qint64 n = telnet.translateIncoming(read.empty() ? nullptr : read.data(), qint64(length));
        if (n < 0 || n > QTelnet::BufferSize)
            FuzzApplication::finding("translateIncoming returned more than its output buffer");
        handedOn += n;
        received += qint64(length);
        if (telnet.subnegotiationBuffer.size() > QTelnet::MaxSubnegotiation
            || telnet.subnegotiationBuffer.capacity() > QTelnet::MaxSubnegotiation)
            FuzzApplication::finding("the subnegotiation grew past its limit");
        if (telnet.negotiationState < 0 || telnet.negotiationState >= QTelnet::StateCount)
            FuzzApplication::finding("the receive state left the machine");
    }
    if (handedOn > received + 1)
        FuzzApplication::finding("more user data than bytes received");
    return 0;
}
