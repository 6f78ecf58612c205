#include "InputGroupManager.h"

InputGroupManager *InputGroupManager::getInstance()
{
    static InputGroupManager instance;
    return &instance;
}
