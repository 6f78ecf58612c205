// One start of a single-instance program, driven by its arguments:
//   serve ID          first instance: prints "READY", then each message as
//                     "MESSAGE <text>"; quits on the message "quit"
//   release ID        first instance that gives the identifier up at once,
//                     prints "RELEASED" and stays until its input closes
//   hang ID           first instance whose event loop never runs: prints
//                     "READY", then blocks until its input closes
//   send ID TEXT      prints "RUNNING" or "NOT_RUNNING"; when running, sends
//                     TEXT and prints "DELIVERED" or "FAILED"
// Exit code 0 on success, 3 when "serve"/"release" found another instance.
#include <QtSingleApplication.h>

#include <QSocketNotifier>
#include <QTextStream>
#include <QWidget>

#include <cstdio>
#include <unistd.h>

int main(int argc, char **argv)
{
    if (argc < 3)
        return 2;
    const QByteArray mode = argv[1];
    const QString id = QString::fromLocal8Bit(argv[2]);
    QtSingleApplication app(id, argc, argv);
    QTextStream out(stdout);

    if (mode == "send") {
        if (!app.isRunning()) {
            out << "NOT_RUNNING" << Qt::endl;
            return 0;
        }
        out << "RUNNING" << Qt::endl;
        const QString text = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QString();
        const bool ok = app.sendMessage(text, 1000);
        out << (ok ? "DELIVERED" : "FAILED") << Qt::endl;
        return ok ? 0 : 1;
    }

    if (app.isRunning()) {
        out << "ALREADY_RUNNING" << Qt::endl;
        return 3;
    }

    if (mode == "serve") {
        QWidget window;
        app.setActivationWindow(&window, true);
        QObject::connect(&app, &QtSingleApplication::messageReceived, &app, [&](const QString &message) {
            out << "MESSAGE " << message << Qt::endl;
            if (app.activationWindow() == &window && window.isVisible())
                out << "ACTIVATED" << Qt::endl;
            if (message == QLatin1String("quit"))
                app.quit();
        });
        out << "READY" << Qt::endl;
        return app.exec();
    }

    if (mode == "hang") {
        out << "READY" << Qt::endl;
        char buffer[64];
        while (read(STDIN_FILENO, buffer, sizeof(buffer)) > 0) {
        }
        return 0;
    }

    if (mode == "release") {
        app.releaseInstance();
        out << "RELEASED" << Qt::endl;
        QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
        QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
            char buffer[64];
            if (read(STDIN_FILENO, buffer, sizeof(buffer)) <= 0)
                app.quit();
        });
        return app.exec();
    }
    return 2;
}
