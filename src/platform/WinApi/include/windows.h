#pragma once

// The part of the Windows API that the client calls, for platforms without it.

using UINT = unsigned int;

// The active ANSI code page. Without Windows code pages the text encoding is
// UTF-8, code page 65001.
UINT GetACP();
