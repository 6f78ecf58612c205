// crasher DUMP_PATH KIND: sets the dump path, prints "ENABLED" or "DISABLED",
// then dies the way KIND says (segv, abort, fpe, bus, ill, fault, none).
#include <QBreakpadHandler.h>

#include <QCoreApplication>
#include <QTextStream>

#include <csignal>
#include <cstdlib>
#include <sys/mman.h>
#include <sys/resource.h>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 3)
        return 2;
    // The test crashes on purpose: leave no core files behind.
    const rlimit noCore = {0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    const bool enabled = QBreakpadInstance.setDumpPath(QString::fromLocal8Bit(argv[1]));
    QTextStream(stdout) << (enabled ? "ENABLED " : "DISABLED ") << QBreakpadInstance.nextDumpFile() << Qt::endl;

    const QByteArray kind = argv[2];
    if (kind == "segv")
        raise(SIGSEGV);
    else if (kind == "abort")
        abort();
    else if (kind == "fpe")
        raise(SIGFPE);
    else if (kind == "bus")
        raise(SIGBUS);
    else if (kind == "ill")
        raise(SIGILL);
    else if (kind == "fault") {
        // A real invalid memory access (not a null pointer, which the
        // sanitizers would report before the fault happens).
        void *page = mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (page == MAP_FAILED)
            return 4;
        *static_cast<volatile int *>(page) = 1;
    }
    return 0;
}
