// The two heavy picture steps of the wall editing page, each against a
// reference Qt step measured in the same run on the same picture:
//   subtitle: the largest bitmap (15360 x 540) thresholded and packed, against
//             Qt's own conversion of the same rendered picture to one bit;
//   background: the fit and the compression of a 4000 x 3000 photograph,
//             against one JPEG encoding of the fitted picture.
// Each line prints the median of several rounds and "ratio X" (goal at most 3).

#include "EditWindow/BackgroundFit.h"
#include "ScreenOSD/SubtitleBitmap.h"

#include "Helper.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QFont>
#include <QFontMetrics>
#include <QImageWriter>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int Rounds = 5;

double medianMs(const std::function<void()> &step)
{
    std::vector<double> times;
    for (int i = 0; i < Rounds; ++i) {
        QElapsedTimer timer;
        timer.start();
        step();
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

QImage photograph(const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            line[x] = qRgb((x / 7 + y / 13) % 256, (x * y / 4096) % 256, (255 - y / 12) % 256);
    }
    return image;
}

void subtitleLine()
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(400);
    const QString text = QStringLiteral("Subtitle across the whole wall, the largest bitmap the device takes");
    const int width = SubtitleBitmap::MaxColumns;
    const int height = SubtitleBitmap::MaxRows;
    const QImage rendered = SubtitleBitmap::render(text, font, width, height);
    QByteArray packed;
    // Thresholding paints the picture black and white; a second pass over it
    // does the same work, so one copy serves every round.
    QImage image = rendered.copy();
    const double ours = medianMs([&] { packed = Helper::bitsToBytes2(SubtitleBitmap::threshold(image)); });
    QBitArray bits = SubtitleBitmap::threshold(image);
    const double packing = medianMs([&] { packed = Helper::bitsToBytes2(bits); });
    QImage mono;
    const double qt = medianMs([&] { mono = rendered.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither); });
    std::printf("subtitle %d x %d: threshold and pack %.1f ms (packing %.1f ms, %d bytes), Qt one-bit conversion "
                "%.1f ms, ratio %.2f\n",
                width, height, ours, packing, int(packed.size()), qt, ours / qt);
}

void backgroundLine()
{
    const QImage photo = photograph(QSize(4000, 3000));
    QByteArray sent;
    const double ours = medianMs([&] { sent = Helper::compressImage(BackgroundFit::fitted(photo), BackgroundFit::MaxBytes); });
    const QImage fitted = BackgroundFit::fitted(photo);
    QByteArray reference;
    const double jpeg = medianMs([&] {
        reference.clear();
        QBuffer buffer(&reference);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "JPEG");
        writer.setQuality(90);
        writer.write(fitted);
    });
    std::printf("background 4000 x 3000 -> %d x %d: fit and compress %.1f ms (%d bytes), one JPEG encoding %.1f ms, "
                "ratio %.2f\n",
                fitted.width(), fitted.height(), ours, int(sent.size()), jpeg, ours / jpeg);
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    subtitleLine();
    backgroundLine();
    return 0;
}
