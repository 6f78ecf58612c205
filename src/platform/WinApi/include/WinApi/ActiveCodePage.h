#pragma once

#include <windows.h>

// Not part of the Windows API: lets a test choose the code page that GetACP
// answers, so that code depending on a Windows code page can be checked here.
void SetActiveCodePage(UINT codePage);
