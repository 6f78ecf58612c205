#include "VirtualScreenManager.h"

VirtualScreenManager *VirtualScreenManager::getInstance()
{
    static VirtualScreenManager instance;
    return &instance;
}
