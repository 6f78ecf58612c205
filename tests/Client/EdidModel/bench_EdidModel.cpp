// Loading and saving whole EDIDs through the model against edid-decode
// reading the same files, per file. EDIDs of 1 to 8 blocks mixing every
// extension kind come from a seeded generator and are written as .bin files.

#include "EdidBench.h"
#include "EdidModelFixture.h"

#include "EdidModel/DetailedResolutionClass.h"
#include "EdidModel/DetailedResolutionListClass.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

using namespace EdidModelFixture;
using EdidBench::randomEdid;

namespace {

// Does the timed work for one file: reads it, opens it into a fresh model, saves it, then infers
// rates for the detailed timings. The results are dropped, and a file that cannot be opened
// returns early but still counts in the average.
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
        // InferRates runs just for the entries that Get returns true for.
        if (list->Get(i, timing))
            timing.InferRates();
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int files = argc > 1 ? QString(argv[1]).toInt() : 2000;
    QTemporaryDir folder;
    // The fixed seed makes repeated runs draw the same random sequence.
    QRandomGenerator random(25);
    const QByteArray base = resource("edid-hdmi");
    QStringList paths;
    for (int i = 0; i < files; ++i) {
        const QString path = folder.filePath(QString("edid%1.bin").arg(i));
        // The file closes at the end of the loop body, so its contents are flushed before the
        // timed loop reads them.
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return 1;
        file.write(randomEdid(random, base));
        paths << path;
    }

    QElapsedTimer timer;
    // Generating and writing the files stays outside the time; reading them back is inside.
    timer.start();
    for (const QString &path : paths)
        ours(path);
    const double oursUs = double(timer.nsecsElapsed()) / 1000.0 / files;
    std::printf("model: %d files, %.2f us per file, %.0f files/s\n", files, oursUs, 1e6 / oursUs);

    const double decoderUs = EdidBench::reportDecoder(paths);
    std::printf("RESULT bench_EdidModel files=%d ours_us=%.2f edid_decode_us=%.2f ratio=%.2f\n", files, oursUs,
                decoderUs, oursUs > 0 ? decoderUs / oursUs : 0.0);
    return 0;
}
