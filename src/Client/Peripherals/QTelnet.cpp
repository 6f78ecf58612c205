/*
 * Splits the byte stream of a telnet connection into user data and commands, and writes the
 * answers to those commands. onReadyRead fetches a bounded block, translateIncoming gives each
 * byte to the handler of the current negotiationState, and the handlers store output, change the
 * state or answer. The state outlives a read, so a command or line end split between two reads is
 * still recognised. Four tables indexed by option hold the last commands sent and received, which
 * keeps repeated requests from being answered again and again.
 */
#include "QTelnet.h"

#include <QtGlobal>

namespace {

enum : uchar {
    NUL = 0,
    LF = 10,
    CR = 13,
    EOR = 239,
    SE = 240,
    SB = 250,
    WILL = 251,
    WONT = 252,
    DO = 253,
    DONT = 254,
    IAC = 255
};

enum : uchar {
    OptionBinary = 0,
    OptionEcho = 1,
    OptionTwo = 2,
    OptionTerminalType = 24,
    OptionEndOfRecord = 25,
    OptionWindowSize = 31
};

enum : uchar { TerminalTypeIs = 0, TerminalTypeSend = 1 };

const char TerminalType[] = "DrevoltTerminal";

// The options the client takes part in: whether the server may enable one
// (its WILL is answered DO) and whether the client enables it when asked (DO
// is answered WILL). Every other option is refused both ways.
struct OptionSupport
{
    uchar option;
    bool serverMay;
    bool clientWill;
};

// Example: terminal type is {false, true}, so DO 24 is answered WILL 24, while WILL 24 is answered
// DONT 24.
constexpr OptionSupport SupportedOptions[] = {
    {OptionBinary, true, true},
    {OptionEcho, true, true},
    {OptionTwo, true, true},
    {OptionTerminalType, false, true},
    {OptionEndOfRecord, true, false},
    {OptionWindowSize, false, true},
};

// Null for an option that is not listed, which inNegotiation turns into a refusal.
const OptionSupport *findSupport(uchar option)
{
    for (const OptionSupport &support : SupportedOptions) {
        if (support.option == option)
            return &support;
    }
    return nullptr;
}

// Writes the high byte first. A side of 255 goes out as 0, 255, 255. The casts keep 16 bits, so
// side has to lie within 0..65535, as setWindowSize ensures.
void appendWindowSide(QByteArray &bytes, int side)
{
    // A size byte of 255 goes twice (RFC 1073).
    for (const uchar b : {uchar(side >> 8), uchar(side & 0xff)}) {
        bytes += char(b);
        if (b == IAC)
            bytes += char(IAC);
    }
}

} // namespace

// One row per negotiation command received: the answers, the loop
// prevention that sends them, and what an ECHO negotiation tells the owner.
struct QTelnet::NegotiationRule
{
    uchar accept;
    uchar refuse;
    bool OptionSupport::*supported;
    void (QTelnet::*reply)(uchar option, uchar reply);
    bool echo;
    bool echoBeforeAnswer;
};

// In the order of the states IacWill, IacDo, IacWont, IacDont.
const QTelnet::NegotiationRule QTelnet::s_negotiationRules[4] = {
    {DO, DONT, &OptionSupport::serverMay, &QTelnet::replyToWill, false, true},
    {WILL, WONT, &OptionSupport::clientWill, &QTelnet::replyToDo, true, false},
    {DONT, DONT, nullptr, &QTelnet::replyToWont, true, true},
    {WONT, WONT, nullptr, &QTelnet::replyToDont, false, false},
};

// In the order of NegotiationState.
const QTelnet::StateHandler QTelnet::s_stateHandlers[StateCount] = {
    [](QTelnet &telnet, uchar b) { telnet.inData(b); },         // Data
    [](QTelnet &telnet, uchar b) { telnet.inIac(b); },          // Iac
    [](QTelnet &telnet, uchar b) { telnet.inIacSb(b); },        // IacSb
    [](QTelnet &telnet, uchar b) { telnet.inNegotiation(b); },  // IacWill
    [](QTelnet &telnet, uchar b) { telnet.inNegotiation(b); },  // IacDo
    [](QTelnet &telnet, uchar b) { telnet.inNegotiation(b); },  // IacWont
    [](QTelnet &telnet, uchar b) { telnet.inNegotiation(b); },  // IacDont
    [](QTelnet &telnet, uchar b) { telnet.inIacSbIac(b); },     // IacSbIac
    [](QTelnet &telnet, uchar b) { telnet.inSbData(b); },       // SbData
    [](QTelnet &telnet, uchar b) { telnet.inSbDataIac(b); },    // SbDataIac
    [](QTelnet &telnet, uchar b) { telnet.inHeldLineEnd(b); },  // DataCr
    [](QTelnet &telnet, uchar b) { telnet.inHeldLineEnd(b); },  // DataLf
};

QTelnet::QTelnet(QObject *parent)
    : QTcpSocket(parent)
{
    // Kept, not freed, when the buffer is emptied.
    subnegotiationBuffer.reserve(MaxSubnegotiation);
    connect(this, &QIODevice::readyRead, this, &QTelnet::onReadyRead);
    connect(this, &QAbstractSocket::errorOccurred, this, &QTelnet::socketError);
}

bool QTelnet::sendData(const QByteArray &data)
{
    QByteArray wire;
    wire.reserve(data.size() + data.size() / 8 + 2);
    for (int i = 0; i < data.size(); ++i) {
        const char c = data.at(i);
        if (uchar(c) == IAC) {
            wire += char(IAC);
            wire += char(IAC);
        } else if (c == char(CR) || c == char(LF)) {
            wire += "\r\n";
            // Takes the LF of a CR LF pair along with its CR; otherwise the pair would go out as
            // two line ends.
            if (c == char(CR) && i + 1 < data.size() && data.at(i + 1) == char(LF))
                ++i;
        } else {
            wire += c;
        }
    }
    if (!isWritable())
        return false;
    return write(wire) == wire.size();
}

void QTelnet::setWindowSize(QSize size)
{
    // Stored even when nothing can be sent yet: answerWindowSizeRequest reports it once the server
    // asks.
    windowSize = QSize(qBound(0, size.width(), 0xffff), qBound(0, size.height(), 0xffff));
    // sentWindowSize starts as an invalid QSize of -1 by -1, which no bounded size equals, so the
    // first report is not held back.
    if (windowSizeAgreed() && state() == ConnectedState && windowSize != sentWindowSize)
        sendWindowSize();
}

void QTelnet::onReadyRead()
{
    // Tested before each read because a slot connected to newData may have closed the socket.
    while (isReadable()) {
        // A held CR or LF comes out with the byte after it: one byte less
        // keeps the user data of one read within the output buffer.
        const qint64 room = negotiationState == DataCr || negotiationState == DataLf ? BufferSize - 1 : BufferSize;
        const qint64 n = read(m_inputBuffer, room);
        if (n == 0)
            return;
        if (n < 0) {
            disconnectFromHost();
            return;
        }
        const qint64 length = translateIncoming(m_inputBuffer, n);
        // The length is 0 when the block held nothing but commands, or just a CR or LF that is now
        // being held.
        if (length > 0)
            emit newData(m_outputBuffer, int(length));
    }
}

void QTelnet::socketError(QAbstractSocket::SocketError err)
{
    Q_UNUSED(err)
    disconnectFromHost();
}

qint64 QTelnet::translateIncoming(const char *data, qint64 length)
{
    m_outputLength = 0;
    if (!data || length <= 0)
        return 0;
    const uchar *bytes = reinterpret_cast<const uchar *>(data);
    for (qint64 i = 0; i < length; ++i) {
        // negotiationState is a plain int that a subclass can set, so it is brought into range
        // before it indexes the handler table.
        if (negotiationState < 0 || negotiationState >= StateCount)
            negotiationState = Data;
        s_stateHandlers[negotiationState](*this, bytes[i]);
    }
    return m_outputLength;
}

// CR and LF are not passed on at once, since the byte after them decides whether they are half of
// a pair.
void QTelnet::inData(uchar b)
{
    switch (b) {
    case IAC:
        negotiationState = Iac;
        break;
    case CR:
        negotiationState = DataCr;
        break;
    case LF:
        negotiationState = DataLf;
        break;
    default:
        output(char(b));
        break;
    }
}

// Settles a held CR or LF by the byte that follows it, which may come in a later read. A pair
// gives one LF and goes back to Data, so in CR LF LF the third byte is held anew. Before an
// ordinary byte the held one comes out unchanged: CR x stays CR x.
void QTelnet::inHeldLineEnd(uchar b)
{
    // Read before the state is reset, because the state is the only record of which byte is held.
    const char held = char(negotiationState == DataCr ? CR : LF);
    negotiationState = Data;
    switch (b) {
    case CR:
    case LF:
        // CR LF, LF CR, CR CR and LF LF are one line end.
        output(char(LF));
        break;
    case IAC:
        output(held);
        negotiationState = Iac;
        break;
    case NUL:
        // CR NUL is a bare carriage return (RFC 854).
        output(held);
        if (held == char(LF))
            output(char(NUL));
        break;
    default:
        output(held);
        output(char(b));
        break;
    }
}

void QTelnet::inIac(uchar b)
{
    // Holds for commands that end with this byte; those with more to come set their own state
    // below.
    negotiationState = Data;
    switch (b) {
    case IAC:
        // A doubled IAC stands for one data byte of 255, the reverse of the doubling in sendData.
        output(char(IAC));
        break;
    case EOR:
        emit endOfRecord();
        break;
    case SB:
        clearSubnegotiation();
        negotiationState = IacSb;
        break;
    case WILL:
        negotiationState = IacWill;
        break;
    case DO:
        negotiationState = IacDo;
        break;
    case WONT:
        negotiationState = IacWont;
        break;
    case DONT:
        negotiationState = IacDont;
        break;
    default:
        // NOP, DM, BRK, IP, AO, AYT, EC, EL, GA and the rest: no effect here.
        break;
    }
}

void QTelnet::inNegotiation(uchar option)
{
    // The four negotiation states follow one another in the enum, so the difference is a row from
    // 0 to 3. Moving them in NegotiationState without moving the rows would pick wrong answers.
    const NegotiationRule &rule = s_negotiationRules[negotiationState - IacWill];
    const bool askedToDo = negotiationState == IacDo;
    negotiationState = Data;
    if (askedToDo && option == OptionWindowSize) {
        answerWindowSizeRequest();
        return;
    }
    const OptionSupport *support = findSupport(option);
    // WONT and DONT rows have no member pointer and so take the refusing answer. For WILL and DO
    // the table decides: WILL 1 gets DO 1, while WILL 3 gets DONT 3 because 3 is not listed.
    const uchar answer = (rule.supported && support && support->*rule.supported) ? rule.accept : rule.refuse;
    const bool echo = option == OptionEcho;
    // echoLocal is emitted for a repeated command too, even if the reply function then stays
    // silent.
    if (echo && rule.echoBeforeAnswer)
        emit echoLocal(rule.echo);
    (this->*rule.reply)(option, answer);
    if (echo && !rule.echoBeforeAnswer)
        emit echoLocal(rule.echo);
}

void QTelnet::inIacSb(uchar b)
{
    if (b == IAC) {
        negotiationState = IacSbIac;
        return;
    }
    // A new option number also replaces the -1 left by an oversized subnegotiation, so collecting
    // starts again.
    clearSubnegotiation();
    subnegotiationOption = b;
    negotiationState = SbData;
}

void QTelnet::inIacSbIac(uchar b)
{
    negotiationState = Data;
    if (b == IAC) {
        clearSubnegotiation();
        subnegotiationOption = -1;
    }
}

void QTelnet::inSbData(uchar b)
{
    if (b == IAC)
        negotiationState = SbDataIac;
    else
        appendSubnegotiation(b);
}

void QTelnet::inSbDataIac(uchar b)
{
    switch (b) {
    case SE:
        // Has to run before the two resets, since it reads both the option and the buffer.
        answerSubnegotiation();
        subnegotiationOption = 0;
        clearSubnegotiation();
        negotiationState = Data;
        break;
    case SB:
        // A new IAC SB without a closing SE also ends the running subnegotiation, which is still
        // answered.
        answerSubnegotiation();
        clearSubnegotiation();
        negotiationState = IacSb;
        break;
    case IAC:
        appendSubnegotiation(IAC);
        negotiationState = SbData;
        break;
    default:
        // Abandoned.
        clearSubnegotiation();
        subnegotiationOption = 0;
        negotiationState = Data;
        break;
    }
}

void QTelnet::output(char b)
{
    // Flushes before storing rather than after: 1500 bytes stay in the buffer for the caller to
    // emit, and the 1501st causes the signal here.
    if (m_outputLength == BufferSize) {
        emit newData(m_outputBuffer, m_outputLength);
        m_outputLength = 0;
    }
    m_outputBuffer[m_outputLength++] = b;
}

void QTelnet::appendSubnegotiation(uchar b)
{
    // An abandoned subnegotiation is dropped until IAC SE.
    if (subnegotiationOption == -1)
        return;
    // Byte 1025 discards what was collected and sets the option to -1. The bytes after it are then
    // ignored, and answerSubnegotiation no longer sees an option it answers.
    if (subnegotiationBuffer.size() >= MaxSubnegotiation) {
        subnegotiationOption = -1;
        clearSubnegotiation();
        return;
    }
    subnegotiationBuffer += char(b);
}

void QTelnet::clearSubnegotiation()
{
    // clear() would give up the memory reserved in the constructor; resize(0) keeps it.
    subnegotiationBuffer.resize(0);
}

// Silent only if both the request and the answer equal the last ones. The first DO 1 finds zeros
// and sends WILL 1, a second one sends nothing; without this two ends could confirm each other
// endlessly.
void QTelnet::replyToDo(uchar option, uchar reply)
{
    if (sentWillWont[option] == reply && receivedDoDont[option] == DO)
        return;
    writeCommand(reply, option);
    sentWillWont[option] = reply;
    receivedDoDont[option] = DO;
}

// Shares its two tables with replyToDo, so DO, DONT, DO for one option is a change each time and
// gets three answers.
void QTelnet::replyToDont(uchar option, uchar reply)
{
    if (sentWillWont[option] == reply && receivedDoDont[option] == DONT)
        return;
    writeCommand(reply, option);
    sentWillWont[option] = reply;
    receivedDoDont[option] = DONT;
}

// Works on the other pair of tables, which covers the server's side of an option. WILL 1 and DO 1
// are therefore remembered and answered independently.
void QTelnet::replyToWill(uchar option, uchar reply)
{
    if (sentDoDont[option] == reply && receivedWillWont[option] == WILL)
        return;
    writeCommand(reply, option);
    sentDoDont[option] = reply;
    receivedWillWont[option] = WILL;
}

void QTelnet::replyToWont(uchar option, uchar reply)
{
    if (sentDoDont[option] == reply && receivedWillWont[option] == WONT)
        return;
    writeCommand(reply, option);
    sentDoDont[option] = reply;
    receivedWillWont[option] = WONT;
}

// Answers a terminal type request: 255 250 24 1 255 240 gets 255 250 24 0, the name, 255 240. The
// name is plain ASCII, so it holds no byte that would need doubling.
void QTelnet::answerSubnegotiation()
{
    if (subnegotiationOption != OptionTerminalType || subnegotiationBuffer.isEmpty()
        || uchar(subnegotiationBuffer.at(0)) != TerminalTypeSend)
        return;
    QByteArray answer;
    answer += char(IAC);
    answer += char(SB);
    answer += char(OptionTerminalType);
    answer += char(TerminalTypeIs);
    answer += TerminalType;
    answer += char(IAC);
    answer += char(SE);
    writeRaw(answer.constData(), answer.size());
}

void QTelnet::answerWindowSizeRequest()
{
    // Answered every time, unlike the other options.
    receivedDoDont[OptionWindowSize] = DO;
    // Together with the line above this makes windowSizeAgreed() true, so later calls of
    // setWindowSize report changes.
    sentWillWont[OptionWindowSize] = WILL;
    writeCommand(WILL, OptionWindowSize);
    // The size follows the WILL that announces it. A repeated DO gets another WILL, but not a size
    // that was already sent.
    if (state() == ConnectedState && windowSize != sentWindowSize)
        sendWindowSize();
}

// For 80 by 24 the bytes are 255 250 31 0 80 0 24 255 240.
void QTelnet::sendWindowSize()
{
    sentWindowSize = windowSize;
    QByteArray bytes;
    bytes += char(IAC);
    bytes += char(SB);
    bytes += char(OptionWindowSize);
    appendWindowSide(bytes, windowSize.width());
    appendWindowSide(bytes, windowSize.height());
    bytes += char(IAC);
    bytes += char(SE);
    writeRaw(bytes.constData(), bytes.size());
}

// A later DONT 31 overwrites both entries through replyToDont and so ends the reports.
bool QTelnet::windowSizeAgreed() const
{
    return receivedDoDont[OptionWindowSize] == DO && sentWillWont[OptionWindowSize] == WILL;
}

void QTelnet::writeCommand(uchar command, uchar option)
{
    const char bytes[3] = {char(IAC), char(command), char(option)};
    writeRaw(bytes, sizeof bytes);
}

// Sends the bytes as they are. The IAC of a command must not be doubled, so user data goes through
// sendData instead.
void QTelnet::writeRaw(const char *bytes, qint64 length)
{
    // Before the connection is open there is no one to answer.
    if (isWritable())
        write(bytes, length);
}
