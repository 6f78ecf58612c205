// Figures of the timing engine: a few thousand cases (640x480 to 7680x4320,
// 24 to 240 Hz, progressive and interlaced, descriptor kinds 0 to 2) through
// all fourteen modes, then InferRates on each result; the allocations the
// engine makes meanwhile; and the standard modes against edid-decode, which
// takes one case per process, in the same run.

#include "EdidTimingFixture.h"

#include "EdidModel/DetailedResolutionClass.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QVector>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <vector>

namespace {

// Atomic because operator new serves all threads of the process, and Qt may run some of its own.
// main reads it before and after a timed loop and keeps the difference.
std::atomic<long long> allocations{0};

} // namespace

// Counts every allocation of the program, so that the engine's share shows.
void *operator new(std::size_t size)
{
    ++allocations;
    // malloc(0) may return null, which would look like a failure here, so a request for zero bytes
    // takes one.
    if (void *p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

void operator delete(void *p) noexcept
{
    // The memory came from malloc in the replaced operator new, so both forms of delete must hand
    // it to free.
    std::free(p);
}

void operator delete(void *p, std::size_t) noexcept
{
    std::free(p);
}

using namespace EdidTimingFixture;

namespace {

struct Case {
    int kind;
    int width;
    int height; // frame lines
    bool interlaced;
    int hertz;
};

// Indexed by the timingMode number, so the order must stay that of the modes and the length that
// of ModeCount.
const char *const modeNames[] = {"Manual", "Automatic PC", "Automatic HDTV", "Automatic CRT", "Native PC",
                                 "Native HDTV", "Exact", "Exact reduced", "Exact CRT", "CVT standard",
                                 "CVT-RB standard", "CVT-RB2 standard", "GTF standard", "Vertical total calculator"};
constexpr int ModeCount = 14;
constexpr int Passes = 20;
// CVT, CVT-RB, CVT-RB2 and GTF, the modes for which edidDecodeArguments can build a command.
const int standardModes[] = {9, 10, 11, 12};

// Crosses 3 kinds, 2 scans, 24 sizes and 15 rates into 2160 cases. The 720 of kind 0 are later
// used again for the comparison with edid-decode.
QVector<Case> makeCases()
{
    const struct {
        int w, h;
    } sizes[] = {{640, 480}, {720, 480}, {720, 576}, {800, 600}, {1024, 768}, {1280, 720}, {1280, 1024},
                 {1366, 768}, {1440, 900}, {1600, 900}, {1600, 1200}, {1680, 1050}, {1920, 1080}, {1920, 1200},
                 {2048, 1080}, {2560, 1080}, {2560, 1440}, {2560, 1600}, {3440, 1440}, {3840, 2160},
                 {4096, 2160}, {5120, 2160}, {5120, 2880}, {7680, 4320}};
    const int rates[] = {24, 25, 30, 48, 50, 60, 72, 75, 85, 100, 120, 144, 165, 200, 240};
    QVector<Case> cases;
    for (int kind = 0; kind < 3; ++kind) {
        for (bool interlaced : {false, true}) {
            for (const auto &s : sizes) {
                for (int hertz : rates)
                    cases.append({kind, s.w, s.h, interlaced, hertz});
            }
        }
    }
    return cases;
}

// A record set up for a case, with the user values that Manual and the
// calculator take: the published 1080p porches and the clock they give.
DetailedResolutionClass recordFor(const Case &c, int mode)
{
    DetailedResolutionClass t(descriptorTypeOfKind(c.kind));
    t.interlaced = c.interlaced;
    t.fieldsPerFrame = c.interlaced ? 2 : 1;
    t.hActive = c.width;
    t.vActive = c.height;
    t.hFront = 88;
    t.hSync = 44;
    t.hBack = 148;
    // Interlaced records take twice the progressive lines plus one more in the back porch: 8 + 10
    // + 73 = 91 against 4 + 5 + 36 = 45.
    t.vFront = c.interlaced ? 8 : 4;
    t.vSync = c.interlaced ? 10 : 5;
    t.vBack = c.interlaced ? 73 : 36;
    t.pixelClock = 14850;
    // vRate is in mHz, so 60 Hz becomes 60000.
    t.vRate = c.hertz * 1000LL;
    t.timingMode = mode;
    return t;
}

QString edidDecodeProgram()
{
    return QStandardPaths::findExecutable(QStringLiteral("edid-decode"));
}

// Builds the option string for one case. Mode 10 on an interlaced 1920x1080 at 60 Hz gives --cvt
// with w=1920,h=1080,fps=60,interlaced,rb=1.
QStringList edidDecodeArguments(int mode, const Case &c)
{
    QString format = QStringLiteral("w=%1,h=%2,fps=%3").arg(c.width).arg(c.height).arg(c.hertz);
    if (c.interlaced)
        format += QStringLiteral(",interlaced");
    // GTF leaves before the rb option is added, as that belongs to CVT. Below, mode 9 is plain CVT
    // without rb, 10 gives rb=1 and 11 gives rb=2.
    if (mode == 12)
        return {QStringLiteral("--gtf"), format};
    if (mode != 9)
        format += QStringLiteral(",rb=%1").arg(mode == 10 ? 1 : 2);
    return {QStringLiteral("--cvt"), format};
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QVector<Case> cases = makeCases();
    std::printf("bench_EdidTiming: %d cases per mode, %d passes\n", int(cases.size()), Passes);

    // Records are made outside the timed loops; a run sets the inputs anew.
    // (std::vector: GCC 12 at -O2 sees a false overflow in a QVector detach.)
    std::vector<DetailedResolutionClass> prepared;
    // Room for 2160 x 14 = 30240 records, so that filling the vector does not move them again and
    // again.
    prepared.reserve(size_t(cases.size()) * ModeCount);
    for (int mode = 0; mode < ModeCount; ++mode) {
        for (const Case &c : cases)
            prepared.push_back(recordFor(c, mode));
    }
    // The timed loops overwrite these copies, while prepared keeps the untouched inputs.
    std::vector<DetailedResolutionClass> work = prepared;

    long long engineAllocations = 0;
    long long done = 0;
    for (int mode = 0; mode < ModeCount; ++mode) {
        // The records lie mode after mode in blocks of cases.size(), so mode 2 starts at index
        // 4320. This must match the order in which prepared was filled.
        const int first = mode * cases.size();
        QElapsedTimer timer;
        // Read right before the timed loops and again right after them, so that what printf
        // allocates between modes is not put down to the engine.
        const long long before = allocations.load();
        timer.start();
        for (int pass = 0; pass < Passes; ++pass) {
            for (int i = 0; i < cases.size(); ++i) {
                DetailedResolutionClass &t = work[first + i];
                // Recalculate writes its results into the record, so each pass first restores the
                // inputs. The time therefore includes one copy of a record per calculation.
                t = prepared[first + i];
                // Adds the success result of the call, so done counts successes over all passes;
                // dividing by Passes later gives the number for a single pass.
                done += t.Recalculate();
            }
        }
        const qint64 ns = timer.nsecsElapsed();
        engineAllocations += allocations.load() - before;
        const long long calls = (long long)Passes * cases.size();
        std::printf("  mode %2d %-26s %10.0f calculations/s  %7.0f ns each\n", mode, modeNames[mode],
                    calls * 1e9 / double(ns), double(ns) / double(calls));
    }

    QElapsedTimer inferTimer;
    const long long beforeInfer = allocations.load();
    inferTimer.start();
    // Works on the results left by the last pass of the loops above, so this must come after them.
    // The records are not restored between these passes.
    for (int pass = 0; pass < Passes; ++pass) {
        for (DetailedResolutionClass &t : work)
            t.InferRates();
    }
    const qint64 inferNs = inferTimer.nsecsElapsed();
    engineAllocations += allocations.load() - beforeInfer;
    const long long inferCalls = (long long)Passes * work.size();
    std::printf("  InferRates on every result     %10.0f calls/s  %7.0f ns each\n", inferCalls * 1e9 / double(inferNs),
                double(inferNs) / double(inferCalls));
    std::printf("  %lld of %lld calculations gave a timing; allocations during all of them: %lld\n", done / Passes,
                (long long)ModeCount * cases.size(), engineAllocations);

    // The standard modes once more, on the cases edid-decode gets: kind 0
    // only, as edid-decode has no descriptor kinds.
    QVector<Case> compared;
    for (const Case &c : cases) {
        if (c.kind == 0)
            compared.append(c);
    }
    const int comparedCases = compared.size() * int(std::size(standardModes));
    std::vector<DetailedResolutionClass> standard;
    for (int mode : standardModes) {
        for (const Case &c : compared)
            standard.push_back(recordFor(c, mode));
    }
    std::vector<DetailedResolutionClass> standardWork = standard;
    QElapsedTimer oursTimer;
    oursTimer.start();
    for (int pass = 0; pass < Passes; ++pass) {
        for (int i = 0; i < int(standard.size()); ++i) {
            standardWork[i] = standard[i];
            standardWork[i].Recalculate();
        }
    }
    // The time of one pass over all compared cases, not of one case, to stand against the single
    // run that edid-decode makes below.
    const double oursUs = double(oursTimer.nsecsElapsed()) / Passes / 1000.0;

    const QString program = edidDecodeProgram();
    // Without edid-decode the run still succeeds and prints a RESULT line with the same fields,
    // with n/a for the missing figures.
    if (program.isEmpty()) {
        std::printf("  edid-decode is not on PATH\n");
        std::printf("RESULT bench_EdidTiming cases=%d ours_us=%.0f edid_decode_us=n/a ratio=n/a\n", comparedCases,
                    oursUs);
        return 0;
    }
    QElapsedTimer edidTimer;
    edidTimer.start();
    int failures = 0;
    for (int mode : standardModes) {
        for (const Case &c : compared) {
            QProcess process;
            process.start(program, edidDecodeArguments(mode, c));
            // A process that does not start or takes over a minute fails the wait, so its exit
            // code is not looked at. Failed cases still count in the time.
            if (!process.waitForFinished(60000) || process.exitCode() != 0)
                ++failures;
        }
    }
    const double edidUs = double(edidTimer.nsecsElapsed()) / 1000.0;
    if (failures)
        std::printf("  edid-decode failed on %d cases\n", failures);
    std::printf("  ours %.1f us per case, edid-decode %.1f us per case\n", oursUs / comparedCases,
                edidUs / comparedCases);
    std::printf("RESULT bench_EdidTiming cases=%d ours_us=%.0f edid_decode_us=%.0f ratio=%.1f\n", comparedCases, oursUs,
                edidUs, edidUs / oursUs);
    return 0;
}
