#pragma once

#include "DecoderModel.h"
#include "Mirandel/DecoderMessageHead.h"

#include <QByteArray>
#include <QList>
#include <QString>

// How the emulated decoder misbehaves toward its clients, and the bytes of
// an answer shaped by it: each answer becomes a list of steps, each written
// after a pause. No I/O: the connection plays the steps.
class DecoderFaults
{
public:
    enum class Heartbeats {
        Answer,  // answered with 1
        Code,    // answered with heartbeatCode()
        Ignore,  // read, never answered
    };

    // Applied once, to the next answer that is not a heartbeat's.
    enum class Mangle {
        None,
        ForeignStamp,  // a whole frame with another stamp goes first
        ForeignType,   // a whole frame with another type goes first
        HugeSize,      // the header announces 1 GiB
        BadBody,       // success with a body that does not parse
        BadUtf8,       // success with a string that is not UTF-8
        Cut,           // the connection closes in the middle of the answer
    };

    struct Step
    {
        int pauseMs = 0;
        QByteArray bytes;
        // After the bytes: close the connection (and listen at moveTo when set).
        bool close = false;
        QString moveTo;
    };

    static constexpr quint32 HugeSize = 1u << 30;

    // Reads requests but answers none.
    bool stalled = false;
    Heartbeats heartbeats = Heartbeats::Answer;
    quint8 heartbeatCode = 1;
    // Every answer waits this long.
    int delayMs = 0;
    // The header goes in two pieces with this pause between them (< 0: whole).
    int splitHeaderMs = -1;
    // The body goes in pieces of trickleBytes with trickleMs before each (0: whole).
    int trickleBytes = 0;
    int trickleMs = 0;
    Mangle next = Mangle::None;

    // The answer to a request as the faults have it; empty for no answer.
    QList<Step> shape(const _DECODER_MSG_HEAD_T& request, const DecoderModel::Reply& reply);

    static QString mangleName(Mangle mangle);
    static bool mangleFromName(const QString& name, Mangle* mangle);
    // A body of the request's answer type whose first string is not UTF-8.
    static QByteArray badUtf8Body(const _DECODER_MSG_HEAD_T& request);
};
