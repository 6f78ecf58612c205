#pragma once

#include <QObject>

// The emulator's server over real loopback connections: what it answers,
// what it survives, and its address change.
class DecoderServerTest : public QObject
{
    Q_OBJECT

private slots:
    void listensOnLoopbackOnly_data();
    void listensOnLoopbackOnly();
    void answersAndJournals();
    void survivesAnything_data();
    void survivesAnything();
    void closesInTheMiddleOfAnAnswer();
    void writingTheNetworkMovesTheListener();
    void unsolicitedBytesAndDrop();
    void stalledDecoderReadsButNeverAnswers();
};
