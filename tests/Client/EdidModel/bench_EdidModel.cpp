// Loading and saving whole EDIDs through the model against edid-decode
// reading the same files, per file. EDIDs of 1 to 8 blocks mixing every
// extension kind come from a seeded generator and are written as .bin files.

#include "EdidModelFixture.h"

#include "EdidModel/DetailedResolutionClass.h"
#include "EdidModel/DetailedResolutionListClass.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>

using namespace EdidModelFixture;

namespace {

QByteArray randomExtension(QRandomGenerator &random)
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

QByteArray randomEdid(QRandomGenerator &random, const QByteArray &base)
{
    QByteArray e = base.left(128);
    const int extensions = random.bounded(8);
    e[126] = char(extensions);
    for (int i = 0; i < extensions; ++i)
        e += randomExtension(random);
    for (int k = 0; k * 128 < e.size(); ++k)
        e.replace(k * 128, 128, withChecksum(e.mid(k * 128, 128)));
    return e;
}

void ours(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray content = file.readAll();
    EDIDClass edid;
    open(edid, content);
    save(edid);
    DetailedResolutionListClass *list = edid.GetDetailedList();
    for (int i = 0; i < list->GetCount(); ++i) {
        DetailedResolutionClass timing;
        if (list->Get(i, timing))
            timing.InferRates();
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int files = argc > 1 ? QString(argv[1]).toInt() : 2000;
    const QString decoder = QStandardPaths::findExecutable("edid-decode");
    QTemporaryDir folder;
    QRandomGenerator random(25);
    const QByteArray base = resource("edid-hdmi");
    QStringList paths;
    for (int i = 0; i < files; ++i) {
        const QString path = folder.filePath(QString("edid%1.bin").arg(i));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return 1;
        file.write(randomEdid(random, base));
        paths << path;
    }

    QElapsedTimer timer;
    timer.start();
    for (const QString &path : paths)
        ours(path);
    const double oursUs = double(timer.nsecsElapsed()) / 1000.0 / files;
    std::printf("model: %d files, %.2f us per file, %.0f files/s\n", files, oursUs, 1e6 / oursUs);

    double decoderUs = 0;
    if (decoder.isEmpty()) {
        std::printf("edid-decode: not installed\n");
    } else {
        // Some damaged blocks send edid-decode into a loop; those files are
        // stopped after a bound and left out of its figure.
        int decoded = 0;
        int stopped = 0;
        qint64 spent = 0;
        for (const QString &path : paths) {
            QProcess process;
            process.setStandardOutputFile(QProcess::nullDevice());
            process.setStandardErrorFile(QProcess::nullDevice());
            timer.restart();
            process.start(decoder, {path});
            if (process.waitForFinished(5000)) {
                spent += timer.nsecsElapsed();
                ++decoded;
            } else {
                process.kill();
                process.waitForFinished(-1);
                ++stopped;
            }
        }
        decoderUs = decoded ? double(spent) / 1000.0 / decoded : 0.0;
        std::printf("edid-decode: %d files, %.2f us per file, %.0f files/s, %d stopped after 5 s\n", decoded,
                    decoderUs, decoderUs > 0 ? 1e6 / decoderUs : 0.0, stopped);
    }
    std::printf("RESULT bench_EdidModel files=%d ours_us=%.2f edid_decode_us=%.2f ratio=%.2f\n", files, oursUs,
                decoderUs, oursUs > 0 ? decoderUs / oursUs : 0.0);
    return 0;
}
