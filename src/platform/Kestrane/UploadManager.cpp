#include "UploadManager.h"

UploadManager *UploadManager::getInstance()
{
    static UploadManager instance;
    return &instance;
}
