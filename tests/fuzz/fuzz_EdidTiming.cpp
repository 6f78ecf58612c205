// A detailed timing from outside bytes (an EDID descriptor or a DisplayID
// timing, as EDID files and devices hand them over), then edited through a
// sequence of setter calls taken from the same input, in every mode. After
// each step: the timing writes exactly when it is encodable, what it writes
// reads back and writes again to the same bytes, and a mode that fails
// leaves no number behind.

#include "EdidModel/DetailedResolutionClass.h"
#include "EdidModel/EdidSentinels.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// A broken promise: says which, and ends the run as a crash does, so that
// libFuzzer keeps the input. (The shared harness header brings Qt Gui,
// which the EDID model, a Qt Core library, does without.)
[[noreturn]] void finding(const char *what)
{
    std::fprintf(stderr, "finding: %s\n", what);
    std::fflush(stderr);
    std::abort();
}

constexpr int LayoutSize = 20;

// The reader of the input after the descriptor.
struct Input {
    const uint8_t *data;
    size_t size;

    bool empty() const { return size == 0; }

    template<typename T>
    T take()
    {
        T value{};
        const size_t n = size < sizeof value ? size : sizeof value;
        std::memcpy(&value, data, n);
        data += n;
        size -= n;
        return value;
    }
};

int typeOfKind(int kind)
{
    return kind == 1 ? 1 : kind == 2 ? 7 : 0;
}

void apply(DetailedResolutionClass &t, Input &in)
{
    const uint8_t op = in.take<uint8_t>();
    switch (op % 19) {
    case 0: t.SetHActive(in.take<int>()); break;
    case 1: t.SetHFront(in.take<int>()); break;
    case 2: t.SetHSync(in.take<int>()); break;
    case 3: t.SetHBack(in.take<int>()); break;
    case 4: t.SetHBlank(in.take<int>()); break;
    case 5: t.SetHTotal(in.take<int>()); break;
    case 6: t.SetVActive(in.take<int>()); break;
    case 7: t.SetVFront(in.take<int>()); break;
    case 8: t.SetVSync(in.take<int>()); break;
    case 9: t.SetVBack(in.take<int>()); break;
    case 10: t.SetVBlank(in.take<int>()); break;
    case 11: t.SetVTotal(in.take<int>()); break;
    case 12: t.SetVRate(in.take<qint64>()); break;
    case 13: t.SetHRate(in.take<qint64>()); break;
    case 14: t.SetPixelClock(in.take<qint64>()); break;
    // Every mode, and one either side of them.
    case 15: t.SetTimingMode(int(in.take<uint8_t>() % 16) - 1); break;
    case 16: t.SetDescriptorKind(typeOfKind(in.take<uint8_t>() % 4)); break;
    case 17: t.SetHPolarity(in.take<uint8_t>() & 1); break;
    default: t.SetVPolarity(in.take<uint8_t>() & 1); break;
    }
}

void check(DetailedResolutionClass &t)
{
    uchar out[LayoutSize];
    std::memset(out, 0, sizeof out);
    const bool encodable = t.IsEncodable();
    if (t.Write(out, int(sizeof out)) != encodable)
        finding("Write and IsEncodable disagree");
    char line[48];
    if (t.GetDescription(line, int(sizeof line), "-") != encodable)
        finding("GetDescription and IsEncodable disagree");
    t.GetVBackText(line, int(sizeof line));
    if (encodable) {
        const int length = t.descriptorKind == 0 ? 18 : LayoutSize;
        DetailedResolutionClass again(typeOfKind(t.descriptorKind));
        if (!again.Read(out, length))
            finding("a written timing does not read");
        uchar twice[LayoutSize];
        std::memset(twice, 0, sizeof twice);
        if (!again.Write(twice, int(sizeof twice)))
            finding("a timing read back does not write");
        if (std::memcmp(out, twice, size_t(length)) != 0)
            finding("a timing read back writes other bytes");
    }
    const int mode = t.GetTimingMode();
    if (mode >= 1 && mode <= 12 && !t.Recalculate()) {
        const qint64 counts[] = {t.hFront, t.hSync, t.hBack, t.hBlank, t.hTotal,
                                 t.vFront, t.vSync, t.vBack, t.vBlank, t.vTotal};
        for (qint64 v : counts) {
            if (v != EdidUnset)
                finding("a failed mode left a count");
        }
        const qint64 rates[] = {t.hRate, t.pixelClock, t.actualVRate, t.actualHRate, t.actualPixelClock};
        for (qint64 v : rates) {
            if (v != EdidUnset64)
                finding("a failed mode left a rate");
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const int kind = data[0] % 3;
    DetailedResolutionClass t(typeOfKind(kind));
    const size_t layout = kind == 0 ? 18 : LayoutSize;
    const size_t available = size - 1;
    // A refused read leaves the constructed timing to edit.
    t.Read(available ? data + 1 : nullptr, int(available < layout ? available : layout));
    check(t);
    Input in{data + 1 + (available < layout ? available : layout), available < layout ? 0 : available - layout};
    for (int step = 0; step < 64 && !in.empty(); ++step) {
        apply(t, in);
        check(t);
    }
    return 0;
}
