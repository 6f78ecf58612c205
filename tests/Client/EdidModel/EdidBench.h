#pragma once

// What the EDID benchmarks share: seeded EDIDs of 1 to 8 blocks mixing every
// extension kind, and edid-decode timed on the same files.

#include "EdidModelFixture.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

#include <cstdio>
#include <QRandomGenerator>

namespace EdidBench {

inline QByteArray randomExtension(QRandomGenerator &random)
{
    static const int tags[] = {0x02, 0x10, 0x70, 0x00, 0x40};
    QByteArray b(128, '\0');
    for (int i = 0; i < 128; ++i)
        b[i] = char(random.bounded(256));
    const int tag = tags[random.bounded(5)];
    b[0] = char(tag);
    if (tag == 0x02) {
        b[1] = 3;
        b[2] = char(4 + random.bounded(60));
    } else if (tag == 0x70) {
        b[1] = char(random.bounded(2) ? 0x12 : 0x20);
    } else if (tag == 0x10) {
        b[1] = 1;
        b[2] = char(random.bounded(4));
        b[3] = char(random.bounded(3));
        b[4] = char(random.bounded(10));
    }
    return b;
}

inline QByteArray randomEdid(QRandomGenerator &random, const QByteArray &base)
{
    QByteArray e = base.left(128);
    const int extensions = random.bounded(8);
    e[126] = char(extensions);
    for (int i = 0; i < extensions; ++i)
        e += randomExtension(random);
    for (int k = 0; k * 128 < e.size(); ++k)
        e.replace(k * 128, 128, EdidModelFixture::withChecksum(e.mid(k * 128, 128)));
    return e;
}

// edid-decode's mean time per file, leaving out files it does not finish
// within a bound (some damaged blocks send it into a loop).
inline double decoderMicroseconds(const QString &decoder, const QStringList &paths, int *decoded, int *stopped)
{
    QElapsedTimer timer;
    qint64 spent = 0;
    for (const QString &path : paths) {
        QProcess process;
        process.setStandardOutputFile(QProcess::nullDevice());
        process.setStandardErrorFile(QProcess::nullDevice());
        timer.start();
        process.start(decoder, {path});
        if (process.waitForFinished(5000)) {
            spent += timer.nsecsElapsed();
            ++*decoded;
        } else {
            process.kill();
            process.waitForFinished(-1);
            ++*stopped;
        }
    }
    return *decoded ? double(spent) / 1000.0 / *decoded : 0.0;
}

// Times edid-decode on the files and prints its line; 0 when it is missing.
inline double reportDecoder(const QStringList &paths)
{
    const QString decoder = QStandardPaths::findExecutable("edid-decode");
    if (decoder.isEmpty()) {
        std::printf("edid-decode: not installed\n");
        return 0;
    }
    int decoded = 0;
    int stopped = 0;
    const double us = decoderMicroseconds(decoder, paths, &decoded, &stopped);
    std::printf("edid-decode: %d files, %.2f us per file, %.0f files/s, %d stopped after 5 s\n", decoded, us,
                us > 0 ? 1e6 / us : 0.0, stopped);
    return us;
}

} // namespace EdidBench
