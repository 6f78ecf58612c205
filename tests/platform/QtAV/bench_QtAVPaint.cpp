// Prints what one repaint of a widget renderer costs with and without a new
// frame, to show that repaints without a new frame do not rescale.
#include <QtAV/QtAV.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QTextStream>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QtAV::WidgetRenderer renderer;
    renderer.resize(640, 360);
    QImage frame(1920, 1080, QImage::Format_RGB32);
    frame.fill(Qt::darkCyan);
    QImage target(renderer.size(), QImage::Format_RGB32);

    constexpr int Rounds = 200;
    QElapsedTimer timer;

    timer.start();
    for (int i = 0; i < Rounds; ++i) {
        renderer.receive(QtAV::VideoFrame(frame));
        renderer.render(&target);
    }
    const double withFrame = double(timer.nsecsElapsed()) / Rounds / 1000.0;

    timer.restart();
    for (int i = 0; i < Rounds; ++i)
        renderer.render(&target);
    const double repaintOnly = double(timer.nsecsElapsed()) / Rounds / 1000.0;

    QTextStream(stdout) << "new 1920x1080 frame + paint 640x360: " << withFrame << " us\n"
                        << "repaint without new frame:          " << repaintOnly << " us\n";
    return 0;
}
