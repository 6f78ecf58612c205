// The body of the device's preview answer, as the preview worker decodes it.
// Whatever the device sends, the picture handed on stays within the limits.

#include "FuzzApplication.h"
#include "Preview/GetPreviewPicThread.h"

#include <QGuiApplication>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzApplication::make<QGuiApplication>();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QImage picture = GetPreviewPicThread::decodePicture(FuzzApplication::bytes(data, size));
    if (!picture.isNull()
        && (picture.width() > GetPreviewPicThread::MaxPictureSide || picture.height() > GetPreviewPicThread::MaxPictureSide))
        FuzzApplication::finding("a picture above the size limit was decoded");
    return 0;
}
