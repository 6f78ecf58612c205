#pragma once

// Golden frames of the device protocol: one file per frame in
// tests/platform/Kestrane/golden (KR_GOLDEN_DIR), the bytes in hex separated
// by blanks, lines starting with '#' are comments. The frames are one session
// of the account below against a wall device: the client's requests count
// their ids up from 1, the device's nonce is fixed in reply_hello. Header-only;
// used by the library's and by the emulator's tests.

#include <QByteArray>
#include <QCborValue>
#include <QFile>
#include <QString>

namespace GoldenFixture {

// The account the frames log in with.
inline QString accountName()
{
    return QStringLiteral("golden");
}

inline QString accountPassword()
{
    return QStringLiteral("golden-pw");
}

// The frame stored as name.hex; empty with error set when the file is
// missing or holds anything but bytes in hex.
inline QByteArray load(const QString &name, QString *error)
{
    QFile file(QStringLiteral(KR_GOLDEN_DIR "/%1.hex").arg(name));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        *error = QStringLiteral("%1: %2").arg(file.fileName(), file.errorString());
        return QByteArray();
    }
    QByteArray bytes;
    int lineNumber = 0;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        ++lineNumber;
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        for (const QByteArray &token : line.simplified().split(' ')) {
            bool ok = false;
            const int value = token.toInt(&ok, 16);
            if (token.size() != 2 || !ok) {
                *error = QStringLiteral("%1.hex line %2: \"%3\" is not a byte in hex")
                             .arg(name)
                             .arg(lineNumber)
                             .arg(QString::fromLatin1(token));
                return QByteArray();
            }
            bytes.append(char(value));
        }
    }
    if (bytes.isEmpty())
        *error = QStringLiteral("%1.hex holds no bytes").arg(name);
    return bytes;
}

// Where two frames part, and both in readable form, for a failure message.
inline QString difference(const QByteArray &actual, const QByteArray &expected)
{
    int at = 0;
    while (at < actual.size() && at < expected.size() && actual.at(at) == expected.at(at))
        ++at;
    auto readable = [](const QByteArray &frame) {
        return frame.size() > 4 ? QCborValue::fromCbor(frame.mid(4)).toDiagnosticNotation() : QString();
    };
    return QStringLiteral("frames differ from byte %1 on (%2 bytes against %3 expected)\n"
                          "  actual:   %4\n  expected: %5\n  actual:   %6\n  expected: %7")
        .arg(at)
        .arg(actual.size())
        .arg(expected.size())
        .arg(QString::fromLatin1(actual.mid(at, 24).toHex(' ')), QString::fromLatin1(expected.mid(at, 24).toHex(' ')),
             readable(actual), readable(expected));
}

} // namespace GoldenFixture
