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

    DecoderRequestReader(DecoderModel& model, DecoderFaults& faults, DecoderJournal& journal);

    Outcome feed(const QByteArray& bytes);
    const DecoderModel::Session& session() const { return m_session; }

private:
    DecoderModel& m_model;
    DecoderFaults& m_faults;
    DecoderJournal& m_journal;
    DecoderFrameReader m_reader;
    DecoderModel::Session m_session;
};
