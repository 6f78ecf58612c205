/*
 * Ties a test's emulator to the shared instance from getInstance(). Construction and destruction
 * both close the link and restore the default account, because the instance outlives the test;
 * open() sends its commands after the login, so they leave the login itself untouched.
 */
#include "DecoderLink.h"

#include "Mirandel/DecoderCommunication.h"

DecoderLink::DecoderLink()
    : m_decoder(DecoderCommunication::getInstance())
{
    m_decoder->closeConnection();
    m_decoder->setLoginAccount(QStringLiteral("wexor"), QStringLiteral("wexor"));
}

DecoderLink::~DecoderLink()
{
    m_decoder->closeConnection();
    m_decoder->setLoginAccount(QStringLiteral("wexor"), QStringLiteral("wexor"));
}

bool DecoderLink::startPeer(const QStringList& commands)
{
    return m_peer.start() && m_peer.command(commands);
}

bool DecoderLink::login()
{
    return m_decoder->connectTcpServer(m_peer.host(), m_peer.port());
}

bool DecoderLink::open(const QStringList& commands)
{
    return startPeer() && login() && m_peer.command(commands);
}
