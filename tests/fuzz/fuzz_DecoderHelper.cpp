// Mirandel::Helper's two text readers over any text: the escaped text and
// the hexadecimal pairs. Whatever the text, writing the bytes read and
// reading them again gives the same bytes (the escaped form's one ambiguity,
// SO followed by H, aside), and hexadecimal pairs never give more bytes than
// half the text.

#include "FuzzApplication.h"
#include "Mirandel/Helper.h"

using Mirandel::Helper;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input = FuzzApplication::bytes(data, size);
    for (const QString& text : {QString::fromLatin1(input), QString::fromUtf8(input)}) {
        const QByteArray escaped = Helper::AsciiStrToByteArray(text);
        const QString written = Helper::ByteArrayToAsciiStr(escaped);
        if (!escaped.contains("\x0eH") && Helper::AsciiStrToByteArray(written) != escaped)
            FuzzApplication::finding("escaped text does not read back");
        const QByteArray hex = Helper::HexStrToByteArray(text);
        if (hex.size() > text.size() / 2)
            FuzzApplication::finding("more bytes than hexadecimal pairs");
        if (Helper::HexStrToByteArray(QString::fromLatin1(hex.toHex(' '))) != hex)
            FuzzApplication::finding("hexadecimal pairs do not read back");
    }
    if (!input.contains("\x0eH") && Helper::AsciiStrToByteArray(Helper::ByteArrayToAsciiStr(input)) != input)
        FuzzApplication::finding("bytes do not survive the escaped form");
    return 0;
}
