/*
 * Provides the one process-wide manager, built on the first getInstance call.
 */
#include "NDNodeManager.h"

NDNodeManager *NDNodeManager::getInstance()
{
    static NDNodeManager instance;
    return &instance;
}
