// A backup file as the restore reads it (anyone can hand the page one):
// whatever the bytes, reading ends, allocates in proportion to the file and
// never claims more elements than the file can hold; a file read as sound
// writes back to the same bytes' contents.

#include "BackupFile/BackupFile.h"
#include "FuzzApplication.h"

#include <QCoreApplication>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzApplication::make<QCoreApplication>();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = FuzzApplication::bytes(data, size);
    for (const bool matrix : {false, true}) {
        BackupFile::Contents contents;
        if (BackupFile::read(bytes, matrix, &contents) != BackupFile::ReadResult::Ok)
            continue;
        const size_t elements = contents.users.size() + contents.inputGroups.size() + contents.screenGroups.size()
                                + contents.scenes.size() + contents.windows.size() + contents.resolutions.size();
        if (elements > size / 12 + 1)
            FuzzApplication::finding("more elements than the file can hold");
        BackupFile::Contents again;
        if (BackupFile::read(BackupFile::write(contents, matrix), matrix, &again) != BackupFile::ReadResult::Ok)
            FuzzApplication::finding("a file written from sound contents does not read back");
        if (again.scenes.size() != contents.scenes.size() || again.sceneData != contents.sceneData)
            FuzzApplication::finding("contents changed on the way through the writer");
    }
    return 0;
}
