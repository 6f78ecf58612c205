// What the timing editor pages cost: one field edit (the setter and the
// redraw of the whole form) in each timing mode, the rebuild of a full
// resolution table, and the import of generated EDID files into the editor
// against edid-decode reading the same files in the same run.

#include "ClientTestEnv.h"
#include "EdidBench.h"
#include "EdidModelFixture.h"

#include "DetailedResolutionDialog/DetailedResolutionWidget.h"
#include "ResolutionManageWidget/ResolutionManageWidget.h"

#include "ResolutionManager.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLoggingCategory>
#include <QTableWidget>
#include <QTemporaryDir>

#include <cstdio>

namespace {

constexpr double FrameUs = 1e6 / 60.0;

// One edit per call, alternating two widths so that every edit changes the
// timing and the engine recalculates.
double editMicroseconds(DetailedResolutionWidget &widget, int mode, int edits)
{
    widget.on_comboBoxTiming_currentIndexChanged(mode);
    const QString texts[] = {QStringLiteral("1920"), QStringLiteral("1280")};
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < edits; ++i)
        widget.on_lineEditHActive_textChanged(texts[i % 2]);
    return double(timer.nsecsElapsed()) / 1000.0 / edits;
}

// The page rebuilds on the library's change notification, once the event
// that brought it is done.
double rebuildMicroseconds(int rows, int rebuilds, int *shown)
{
    std::set<NET_SDK::_RESOLUTION_INFO> list;
    for (int i = 0; i < rows; ++i) {
        NET_SDK::_RESOLUTION_INFO r;
        r.index = i;
        r.name = QStringLiteral("%1x%2@60").arg(1920 - i).arg(1080);
        list.insert(r);
    }
    ResolutionManager *manager = ResolutionManager::getInstance();
    manager->replaceItems(list);
    ResolutionManageWidget page;
    page.show();
    QCoreApplication::processEvents();
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < rebuilds; ++i) {
        manager->replaceItems(list);
        QCoreApplication::processEvents();
    }
    const double us = double(timer.nsecsElapsed()) / 1000.0 / rebuilds;
    *shown = page.findChild<QTableWidget *>(QStringLiteral("tableWidget"))->rowCount();
    return us;
}

} // namespace

int main(int argc, char *argv[])
{
    ClientTestEnv::isolate();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Damaged generated blocks make the model log; the figures are what counts.
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\n*.warning=false"));
    const int files = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 2000;

    DetailedResolutionWidget widget;
    char name[256];
    for (int mode = 0; DetailedResolutionClass::GetTimingModeName(mode, name, sizeof name); ++mode) {
        const double us = editMicroseconds(widget, mode, 2000);
        std::printf("edit in mode %2d (%s): %.2f us per setter and refresh, %.4f of a 60 Hz frame\n", mode, name, us,
                    us / FrameUs);
    }

    int shown = 0;
    const double rebuildUs = rebuildMicroseconds(ResolutionManageWidget::MaxRows, 200, &shown);
    std::printf("resolution table: %d rows rebuilt in %.2f us, %.4f of a 60 Hz frame\n", shown, rebuildUs,
                rebuildUs / FrameUs);

    QTemporaryDir folder;
    QRandomGenerator random(27);
    const QByteArray base = EdidModelFixture::resource("edid-hdmi");
    QStringList paths;
    for (int i = 0; i < files; ++i) {
        const QString path = folder.filePath(QStringLiteral("edid%1.bin").arg(i));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(EdidBench::randomEdid(random, base)) < 0) {
            std::printf("cannot write %s\n", qPrintable(path));
            return 1;
        }
        paths << path;
    }
    // One editor takes every file in turn, as the slot page's dialog does.
    DetailedResolutionWidget editor;
    int refused = 0;
    QElapsedTimer timer;
    timer.start();
    for (const QString &path : paths) {
        if (!editor.Import(path))
            ++refused;
    }
    const double oursUs = double(timer.nsecsElapsed()) / 1000.0 / files;
    std::printf("editor import: %d files, %.2f us per file (load, first timing, refresh), %d without a timing\n",
                files, oursUs, refused);

    const double decoderUs = EdidBench::reportDecoder(paths);
    std::printf("RESULT bench_EdidPages files=%d ours_us=%.2f edid_decode_us=%.2f ratio=%.2f\n", files, oursUs,
                decoderUs, oursUs > 0 ? decoderUs / oursUs : 0.0);
    return 0;
}
