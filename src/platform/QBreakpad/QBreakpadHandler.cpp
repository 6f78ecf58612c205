/*
 * Records fatal signals in a report file and then lets the process die of them. setDumpPath() does
 * the work that needs Qt ahead of time: it creates the folder, copies the report and program paths
 * into static buffers, installs crashHandler() and last of all sets g_enabled. The handler works
 * from those globals, writes the report, puts the default action in place and raises the signal
 * again. The static instance restores the earlier handlers when it is destroyed at exit.
 */
#include "QBreakpadHandler.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QUuid>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <execinfo.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Everything the signal handler needs is prepared here beforehand: the handler
// itself only uses async-signal-safe calls and never allocates.
constexpr int Signals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};
constexpr int SignalCount = int(sizeof(Signals) / sizeof(Signals[0]));
constexpr size_t PathSize = 4096;
constexpr int MaxFrames = 64;

char g_dumpFile[PathSize];
char g_program[PathSize];
volatile sig_atomic_t g_enabled = 0;
// Set by the first report and not cleared again. A SIGBUS that hits while a SIGSEGV report is
// being written skips the report and goes straight to the default action.
volatile sig_atomic_t g_handling = 0;
struct sigaction g_previous[SignalCount];
char g_altStack[64 * 1024];

void writeText(int fd, const char *text)
{
    size_t length = strlen(text);
    while (length > 0) {
        // write() may take just part of the text, so the loop moves on by n. An interrupted call
        // is repeated; another error or 0 gives up on the rest.
        const ssize_t n = write(fd, text, length);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        text += n;
        length -= size_t(n);
    }
}

void writeNumber(int fd, long long value)
{
    char digits[24];
    int i = int(sizeof(digits));
    const bool negative = value < 0;
    // Negating in unsigned arithmetic also holds for the lowest long long, whose positive
    // counterpart does not fit. For -11, u is 11, the digits are filled in from the right and the
    // sign goes in front.
    unsigned long long u = negative ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
    digits[--i] = '\0';
    do {
        digits[--i] = char('0' + u % 10);
        u /= 10;
    } while (u != 0 && i > 1);
    if (negative)
        digits[--i] = '-';
    writeText(fd, digits + i);
}

const char *signalName(int sig)
{
    switch (sig) {
    case SIGSEGV:
        return "SIGSEGV";
    case SIGABRT:
        return "SIGABRT";
    case SIGBUS:
        return "SIGBUS";
    case SIGFPE:
        return "SIGFPE";
    case SIGILL:
        return "SIGILL";
    default:
        return "signal";
    }
}

void crashHandler(int sig, siginfo_t *info, void *)
{
    if (g_handling == 0 && g_enabled) {
        g_handling = 1;
        // O_EXCL refuses a file that already exists, so an earlier report is not overwritten. If
        // open() fails the report is skipped, but the process still dies below.
        const int fd = open(g_dumpFile, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) {
            writeText(fd, "signal: ");
            writeNumber(fd, sig);
            writeText(fd, " (");
            writeText(fd, signalName(sig));
            writeText(fd, ")\ncode: ");
            writeNumber(fd, info ? info->si_code : 0);
            writeText(fd, "\ntime: ");
            writeNumber(fd, static_cast<long long>(time(nullptr)));
            writeText(fd, "\nprogram: ");
            writeText(fd, g_program);
            writeText(fd, "\npid: ");
            writeNumber(fd, getpid());
            writeText(fd, "\nbacktrace:\n");
            void *frames[MaxFrames];
            const int count = backtrace(frames, MaxFrames);
            backtrace_symbols_fd(frames, count, fd);
            close(fd);
        }
    }
    // Die of the same signal with its default action.
    struct sigaction action;
    memset(&action, 0, sizeof(action));
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(sig, &action, nullptr);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, sig);
    // sig is blocked while its handler runs, so without this the raised signal would stay pending.
    // The default action must be in place before, or the signal would enter this handler again.
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
    raise(sig);
}

bool copyTo(char *target, const QByteArray &text)
{
    // The terminator needs a byte: 4095 bytes fit, 4096 are refused.
    if (size_t(text.size()) >= PathSize)
        return false;
    memcpy(target, text.constData(), size_t(text.size()));
    target[text.size()] = '\0';
    return true;
}

QString programFolder()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    // Works before a QCoreApplication exists. The section call drops the last part:
    // /opt/app/bin/tool gives /opt/app/bin.
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section(QLatin1Char('/'), 0, -2);
}

QString programFile()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationFilePath();
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
}

} // namespace

QBreakpadHandler &QBreakpadHandler::instance()
{
    static QBreakpadHandler handler;
    return handler;
}

QBreakpadHandler::QBreakpadHandler() = default;

QBreakpadHandler::~QBreakpadHandler()
{
    uninstall();
}

bool QBreakpadHandler::setDumpPath(const QString &path)
{
    // Reports are off while the buffers change, so a crash in between does not use a half-written
    // path. The failures below return with them still off.
    g_enabled = 0;
    QString folder = path;
    if (QDir::isRelativePath(folder))
        folder = programFolder() + QLatin1Char('/') + folder;
    folder = QDir::cleanPath(folder);

    // The empty path is tested by itself, because it would otherwise resolve to the program's own
    // folder.
    if (path.isEmpty() || !QDir().mkpath(folder) || !QFileInfo(folder).isWritable()) {
        qDebug().noquote() << "QBreakpadHandler: cannot create the dump folder" << folder << "- no crash dumps";
        m_dumpPath.clear();
        m_dumpFile.clear();
        return false;
    }

    const QString file = folder + QLatin1Char('/') + QUuid::createUuid().toString(QUuid::WithoutBraces)
        + QStringLiteral(".dmp");
    if (!copyTo(g_dumpFile, QFile::encodeName(file)) || !copyTo(g_program, QFile::encodeName(programFile()))) {
        qDebug().noquote() << "QBreakpadHandler: the dump folder path is too long - no crash dumps";
        m_dumpPath.clear();
        m_dumpFile.clear();
        return false;
    }
    m_dumpPath = folder;
    m_dumpFile = file;
    install();
    g_enabled = 1;
    return true;
}

QString QBreakpadHandler::dumpPath() const
{
    return m_dumpPath;
}

bool QBreakpadHandler::isEnabled() const
{
    return g_enabled != 0;
}

QString QBreakpadHandler::nextDumpFile() const
{
    return m_dumpFile;
}

void QBreakpadHandler::install()
{
    // A second pass would store crashHandler itself in g_previous and lose the handlers to
    // restore.
    if (m_installed)
        return;
    // The first backtrace() loads its unwinder, which allocates: do it now.
    void *frames[4];
    backtrace(frames, 4);

    stack_t current;
    // A stack overflow leaves no room for the handler on the normal stack, so SA_ONSTACK needs
    // another one. It is set for the calling thread, and one already in place is kept.
    if (sigaltstack(nullptr, &current) == 0 && (current.ss_flags & SS_DISABLE)) {
        stack_t stack;
        stack.ss_sp = g_altStack;
        stack.ss_size = sizeof(g_altStack);
        stack.ss_flags = 0;
        sigaltstack(&stack, nullptr);
    }

    struct sigaction action;
    memset(&action, 0, sizeof(action));
    action.sa_sigaction = crashHandler;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (int i = 0; i < SignalCount; ++i)
        sigaction(Signals[i], &action, &g_previous[i]);
    m_installed = true;
}

void QBreakpadHandler::uninstall()
{
    if (!m_installed)
        return;
    g_enabled = 0;
    for (int i = 0; i < SignalCount; ++i)
        sigaction(Signals[i], &g_previous[i], nullptr);
    m_installed = false;
}
