/*
 * Answers GetACP() from a process-wide variable that starts as UTF-8 and that SetActiveCodePage()
 * replaces.
 */
#include <windows.h>

#include <WinApi/ActiveCodePage.h>

namespace {

constexpr UINT Utf8CodePage = 65001;

UINT activeCodePage = Utf8CodePage;

} // namespace

UINT GetACP()
{
    return activeCodePage;
}

void SetActiveCodePage(UINT codePage)
{
    activeCodePage = codePage;
}
