#pragma once

#include "DecoderFaults.h"
#include "DecoderFrameReader.h"
#include "DecoderModel.h"

#include <QByteArray>
#include <QList>
#include <QStringList>

class DecoderJournal;

// One client's side of the emulated decoder without the socket: bytes in,
// the answers' steps out. Frames are cut by the library's own reader and
// recorded in the journal before the model answers them.
class DecoderRequestReader
{
public:
    struct Outcome
    {
        QList<DecoderFaults::Step> steps;
        // What the server logs (logins, refusals, address changes).
        QStringList notes;
        int frames = 0;
        // The framing is lost: the connection must close.
        bool close = false;
        QString closeReason;
    };

    // A login is a few dozen bytes: before it a client may announce no more.
    static constexpr quint32 DefaultMaxBodyBeforeLogin = 64 * 1024;

    DecoderRequestReader(DecoderModel& model, DecoderFaults& faults, DecoderJournal& journal);

    // Every frame the bytes complete is answered.
    Outcome feed(const QByteArray& bytes);
    // The bytes are kept; take() answers them.
    void append(const QByteArray& bytes) { m_reader.append(bytes); }
    // Answers at most maxFrames of the frames held (outcome.frames says how
    // many); fewer when no more is complete.
    Outcome take(int maxFrames);
    // Whether a whole frame waits to be answered; false when only a part of one is held.
    bool hasFrame() const;
    int bufferedBytes() const { return m_reader.bufferedBytes(); }
    // The largest body a client may announce before it has logged in.
    void setMaxBodyBeforeLogin(quint32 bytes) { m_maxBodyBeforeLogin = bytes; }
    const DecoderModel::Session& session() const { return m_session; }

private:
    DecoderModel& m_model;
    DecoderFaults& m_faults;
    DecoderJournal& m_journal;
    DecoderFrameReader m_reader;
    DecoderModel::Session m_session;
    quint32 m_maxBodyBeforeLogin = DefaultMaxBodyBeforeLogin;
};
