// A whole EDID from outside bytes (a file, a device slot): up to 1,024 bytes
// become the working buffer, then the document is parsed, rebuilt, its
// identity written and its checksums set, as a load and a save do. After
// that every block sums to 0, at most seven extensions are claimed, and a
// second round through the model gives the same bytes.

#include "EdidModel/EDIDClass.h"
#include "EdidModel/PropertiesClass.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// A broken promise: says which, and ends the run as a crash does, so that
// libFuzzer keeps the input.
[[noreturn]] void finding(const char *what)
{
    std::fprintf(stderr, "finding: %s\n", what);
    std::fflush(stderr);
    std::abort();
}

void saveRound(EDIDClass &edid)
{
    edid.Parse();
    edid.Build();
    edid.identity.Write(edid.working.get());
    edid.UpdateChecksums();
}

void openAndSave(EDIDClass &edid, const uint8_t *data, size_t size)
{
    std::memset(edid.working.get(), 0, EDIDClass::BufferSize);
    std::memcpy(edid.working.get(), data, size < size_t(EDIDClass::BufferSize) ? size : size_t(EDIDClass::BufferSize));
    PropertiesClass loaded = edid.identity;
    loaded.Read(edid.working.get());
    loaded.ResetDescriptorFlags();
    edid.identity = loaded;
    saveRound(edid);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    EDIDClass edid;
    openAndSave(edid, data, size);
    const uchar *w = edid.working.get();
    for (int k = 0; k < EDIDClass::BlockCount; ++k) {
        uchar sum = 0;
        for (int i = 0; i < EDIDClass::BlockSize; ++i)
            sum = uchar(sum + w[k * EDIDClass::BlockSize + i]);
        if (sum != 0)
            finding("a block does not sum to 0");
    }
    if (w[126] > 7)
        finding("more than seven extensions claimed");

    uchar first[EDIDClass::BufferSize];
    std::memcpy(first, w, sizeof first);
    EDIDClass again;
    openAndSave(again, first, sizeof first);
    if (std::memcmp(first, again.working.get(), sizeof first) != 0)
        finding("a second round changes the bytes");
    return 0;
}
