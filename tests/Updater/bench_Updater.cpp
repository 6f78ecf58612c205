// Cuts an 8K wall picture (7680 x 4320, photo-like) into the 16 screens of a
// 4 x 4 wall with the tile tool and with one ImageMagick crop run, each timed
// as a whole process, best of three, in the same run:
//
//   tiles 16, updater <a> ms, imagemagick <b> ms, speedup <b/a>
//
// The goal is a speedup of 2 or more. ImageMagick is the convert found on
// PATH.

#include "UpdaterLauncher.h"
#include "WallPicture.h"

#include "LaunchToken.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImageWriter>
#include <QProcess>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <limits>

namespace {

constexpr int Rounds = 3;

// The best time of Rounds runs of job, or -1 when a run failed.
qint64 bestOf(const std::function<bool()> &job)
{
    qint64 best = std::numeric_limits<qint64>::max();
    for (int round = 0; round < Rounds; ++round) {
        QElapsedTimer clock;
        clock.start();
        if (!job())
            return -1;
        best = std::min(best, clock.elapsed());
    }
    return best;
}

int jpegCount(const QString &folder)
{
    return QDir(folder).entryList({QStringLiteral("*.jpg")}, QDir::Files).size();
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    UpdaterLauncher launcher;
    const QString convert = UpdaterLauncher::imageMagick(QStringLiteral("convert"));
    if (!launcher.isValid() || convert.isEmpty()) {
        std::printf("updater benchmark: %s\n", convert.isEmpty() ? "ImageMagick's convert is missing" : "no temporary folder");
        return 1;
    }

    const QString picture = launcher.path(QStringLiteral("wall8k.jpg"));
    QImageWriter writer(picture, "JPG");
    writer.setQuality(90);
    if (!writer.write(WallPicture::make(7680, 4320, 11))) {
        std::printf("updater benchmark: the picture cannot be written\n");
        return 1;
    }
    QVector<std::optional<ScreenRect>> screens;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column)
            screens.append(ScreenRect{column * 1920, row * 1080, 1920, 1080});
    }
    const QString updaterFolder = launcher.path(QStringLiteral("updater"));
    UpdaterLauncher::writeInfo(updaterFolder, 1, screens);
    const QString magickFolder = launcher.path(QStringLiteral("imagemagick"));
    QDir().mkpath(magickFolder);

    const QStringList arguments{QString::fromLatin1(defaultLaunchToken()), picture, "7680", "4320", "1", updaterFolder};
    const qint64 updater = bestOf([&] {
        const UpdaterLauncher::Run run = launcher.run(arguments);
        return run.finished && run.exitCode == 1 && jpegCount(updaterFolder) == screens.size();
    });
    const qint64 magick = bestOf([&] {
        QProcess process;
        process.start(convert, {picture, QStringLiteral("-crop"), QStringLiteral("1920x1080"), QStringLiteral("+repage"),
                                QStringLiteral("-quality"), QStringLiteral("75"), magickFolder + QStringLiteral("/tile_%d.jpg")});
        return process.waitForFinished(600000) && process.exitCode() == 0 && jpegCount(magickFolder) == screens.size();
    });
    if (updater < 0 || magick < 0) {
        std::printf("updater benchmark: %s did not make the 16 tiles\n", updater < 0 ? "the tool" : "ImageMagick");
        return 1;
    }
    std::printf("tiles %d, updater %lld ms, imagemagick %lld ms, speedup %.2f\n", int(screens.size()), updater, magick,
                double(magick) / double(std::max<qint64>(updater, 1)));
    return 0;
}
