// The resolution list file as the device library imports it. A list the
// parser accepts, written again by the client's writer, must parse to the
// same bytes: otherwise a file the program exports would not import.

#include "FuzzApplication.h"
#include "ResolutionListFile.h"

#include "BackupFile/BackupFile.h"

#include <QBuffer>
#include <QDataStream>

namespace {

QByteArray written(const std::set<NET_SDK::_RESOLUTION_INFO> &list)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QDataStream out(&buffer);
    out.setVersion(BackupFile::StreamVersion);
    out << ResolutionListFile::Magic << ResolutionListFile::Version;
    BackupFile::writeResolutionList(out, list);
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = FuzzApplication::bytes(data, size);
    std::set<NET_SDK::_RESOLUTION_INFO> list;
    if (!ResolutionListFile::parse(input, &list))
        return 0;
    if (list.size() > size_t(ResolutionListFile::MaxRecords))
        FuzzApplication::finding("more records than a file may hold");
    for (const auto &record : list) {
        if (record.name.toUtf8().size() > ResolutionListFile::MaxNameBytes)
            FuzzApplication::finding("a name longer than the device stores");
    }
    const QByteArray again = written(list);
    std::set<NET_SDK::_RESOLUTION_INFO> reread;
    if (!ResolutionListFile::parse(again, &reread) || written(reread) != again)
        FuzzApplication::finding("an accepted list does not survive being written again");
    return 0;
}
