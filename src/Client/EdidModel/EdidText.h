#pragma once

#include <QtGlobal>

// Numbers to and from the plain 8-bit texts of the EDID model and the timing
// editors. Text buffers belong to the caller; a size counts the terminating
// NUL. The unset and invalid values (EdidSentinels.h) stand for an empty
// field and for a text that is not a number.

// The dash that stands for a negative sync polarity: the en dash 0x96 under
// the Windows code pages that have it there, else "-". Chosen once.
const char *GetDashText();

// count bytes as upper-case hexadecimal digit pairs, last byte first with
// reverse. out holds 2 x count + 1 bytes.
bool BytesToHexText(const uchar *bytes, int count, char *out, bool reverse);

// Exactly count digit pairs, blanks around them allowed. With a null out the
// text is only checked.
bool HexTextToBytes(const char *text, uchar *out, int count, bool reverse);

bool IsHexDigit(char c);

// False only for the invalid value, which leaves out as it was.
bool IntToText(int value, char *out, int size);

// value holds the number times 10^decimals. The text is cut to maxLength
// characters, never ending in the point. False only for the invalid value.
bool FixedToText(qint64 value, int maxLength, int decimals, char *out, int size);

// The number times 10^decimals, extra fraction digits cut off; unset for a
// blank text, invalid for anything else that is not a number or that does
// not fit.
qint64 TextToFixed(const char *text, int decimals);

// Test hook: makes GetACP answer codePage and forgets the chosen dash.
void SetDashCodePageForTest(unsigned int codePage);
