// Outside bytes as an EDID file of any form: the loader takes them, and when
// they load, each of the six forms is written and loaded back and must give
// the same blocks.

#include "EdidModel/EDIDClass.h"

#include <QBuffer>
#include <QByteArray>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void finding(const char *what)
{
    std::fprintf(stderr, "finding: %s\n", what);
    std::fflush(stderr);
    std::abort();
}

QByteArray save(EDIDClass &edid, int format)
{
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    return edid.WriteFile(&buffer, format, "fuzz") ? out : QByteArray();
}

bool load(EDIDClass &edid, QByteArray bytes, bool takeIdentity)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return edid.LoadFile(&buffer, takeIdentity);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const bool takeIdentity = size > 0 && (data[0] & 1);
    EDIDClass edid;
    if (!load(edid, QByteArray(reinterpret_cast<const char *>(data), int(size)), takeIdentity))
        return 0;
    const QByteArray reference = save(edid, 1);
    if (reference.isEmpty())
        return 0; // extension-only or header-less: refused on save by design
    for (int format = 1; format <= 6; ++format) {
        const QByteArray file = save(edid, format);
        if (file.isEmpty())
            finding("a loaded document does not save");
        EDIDClass back;
        if (!load(back, file, true))
            finding("a saved form does not load");
        if (save(back, 1) != reference)
            finding("a form does not give the same blocks back");
    }
    return 0;
}
