// Saving and loading EDIDs in each of the six file forms against edid-decode
// reading the raw and hexadecimal text forms of the same EDIDs, per file.

#include "EdidBench.h"
#include "EdidModelFixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <array>
#include <cstdio>

using namespace EdidModelFixture;

namespace {

struct Form
{
    int format;
    const char *suffix;
};

const std::array<Form, 6> forms = {{{1, "bin"}, {2, "dat"}, {3, "inf"}, {4, "txt"}, {5, "csv"}, {6, "exe"}}};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int files = argc > 1 ? QString(argv[1]).toInt() : 2000;
    QTemporaryDir folder;
    QRandomGenerator random(26);
    const QByteArray base = resource("edid-hdmi");

    QStringList decoderInputs;
    qint64 totalNs = 0;
    int failures = 0;
    for (const Form &form : forms) {
        // A copy of the generator starts each form at the same state, so all six forms save and
        // load the same EDIDs and their times can be compared.
        QRandomGenerator formRandom = random;
        qint64 formNs = 0;
        QElapsedTimer timer;
        for (int i = 0; i < files; ++i) {
            EDIDClass edid;
            open(edid, EdidBench::randomEdid(formRandom, base));
            const QString path = folder.filePath(QString("edid%1.%2").arg(i).arg(form.suffix));
            // Starts after the EDID has been generated and opened, so the time covers constructing
            // back, the save and the load, but not the generator.
            timer.start();
            EDIDClass back;
            // A failed save skips the load and counts once, and its time still enters the sum.
            if (!edid.SaveFile(path, form.format, "bench") || !back.LoadFile(path, true))
                ++failures;
            formNs += timer.nsecsElapsed();
            // edid-decode gets forms 1 and 4 only, so its list holds two paths per EDID. The files
            // stay on disk until folder is destroyed at the end of main.
            if (form.format == 1 || form.format == 4)
                decoderInputs << path;
        }
        totalNs += formNs;
        const double us = double(formNs) / 1000.0 / files;
        std::printf("form %d (.%s): %d files, %.2f us per save and load, %.0f files/s\n", form.format, form.suffix,
                    files, us, 1e6 / us);
    }
    if (failures)
        std::printf("%d saves or loads failed\n", failures);
    // Averages over six files per EDID, 12000 with the default of 2000.
    const double oursUs = double(totalNs) / 1000.0 / (files * int(forms.size()));

    const double decoderUs = EdidBench::reportDecoder(decoderInputs);
    std::printf("RESULT bench_EdidFile files=%d ours_us=%.2f edid_decode_us=%.2f ratio=%.2f\n",
                files * int(forms.size()), oursUs, decoderUs, oursUs > 0 ? decoderUs / oursUs : 0.0);
    return 0;
}
