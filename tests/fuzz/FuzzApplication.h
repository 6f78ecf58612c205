#pragma once

// What every harness shares: the Qt application some parsers need, made once
// for the whole run on the offscreen platform, and quiet logging (a parser
// that reports every bad input would spend the run writing to the terminal;
// set FUZZ_VERBOSE=1 to see the messages).

#include <QBuffer>
#include <QByteArray>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QString>
#include <QtGlobal>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <type_traits>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KR_FUZZ_LEAK_CHECKER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define KR_FUZZ_LEAK_CHECKER 1
#endif
#ifdef KR_FUZZ_LEAK_CHECKER
#include <sanitizer/lsan_interface.h>
#endif

namespace FuzzApplication {

// What the process sets up once (the application, the platform, the system's
// font configuration) is kept for the whole run and is no input's leak.
class SetUpScope
{
public:
#ifdef KR_FUZZ_LEAK_CHECKER
    SetUpScope() { __lsan_disable(); }
    ~SetUpScope() { __lsan_enable(); }
#else
    SetUpScope() = default;
#endif
    SetUpScope(const SetUpScope &) = delete;
    SetUpScope &operator=(const SetUpScope &) = delete;
};

inline void quietHandler(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "fatal: %s\n", qPrintable(message));
        std::fflush(stderr);
    }
}

// The image plugins and the libraries they load, with their thread-local
// storage, before the first input: LeakSanitizer's check (clang 14 with
// glibc 2.36) reads a thread's dynamic TLS blocks, and one that a library
// loaded while libFuzzer runs its leak checks creates is read as garbage; the
// check's tracer then takes a segmentation fault ("Tracer caught signal 11",
// "LeakSanitizer has encountered a fatal error").
inline void loadImagePlugins()
{
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::gray);
    for (const QByteArray &format : QImageWriter::supportedImageFormats()) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        if (!QImageWriter(&buffer, format).write(picture))
            continue;
        buffer.close();
        QImage::fromData(bytes, format);
    }
}

// App is QCoreApplication, QGuiApplication or QApplication. The application
// is never deleted: it lives as long as the process, as in the programs.
template<typename App>
App &make()
{
    static App *app = [] {
        [[maybe_unused]] SetUpScope setUp;
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        if (qEnvironmentVariableIsEmpty("FUZZ_VERBOSE"))
            qInstallMessageHandler(quietHandler);
        static int argc = 1;
        static char name[] = "fuzz";
        static char *argv[] = {name, nullptr};
        App *made = new App(argc, argv);
        loadImagePlugins();
        if constexpr (std::is_base_of<QGuiApplication, App>::value) {
            // The first font loads the system's font configuration.
            const QFont font;
            QFontInfo(font).family();
            QFontDatabase().families();
        }
        return made;
    }();
    return *app;
}

// A broken promise of the code under test: says which, and ends the run as
// a crash does, so that libFuzzer keeps the input.
[[noreturn]] inline void finding(const char *what)
{
    std::fprintf(stderr, "finding: %s\n", what);
    std::fflush(stderr);
    std::abort();
}

// The input as Qt bytes (a copy: Qt may keep it beyond the call).
inline QByteArray bytes(const uint8_t *data, size_t size)
{
    return size ? QByteArray(reinterpret_cast<const char *>(data), int(size)) : QByteArray();
}

} // namespace FuzzApplication
