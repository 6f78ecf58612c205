#pragma once

// For the harnesses whose parsers use Qt's JSON reader. The leak checker's
// suppression of Qt's own JSON leak (lsan.supp) names a Qt frame, and Qt is
// built without frame pointers, so only the slow unwinder records that frame
// with the allocation. Everyone else keeps the fast one. The sanitizer's
// runtime looks the options up by name, so they must be visible.
extern "C" __attribute__((visibility("default"), used)) const char *__asan_default_options()
{
    return "fast_unwind_on_malloc=0";
}
