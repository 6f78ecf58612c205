#include "UserManager.h"

UserManager *UserManager::getInstance()
{
    static UserManager instance;
    return &instance;
}
