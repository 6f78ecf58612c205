#pragma once

#include <QString>

// The toasts of the decoder pages: through the main window when there is
// one, otherwise only into the log (the pages also run without it).
class DecoderNotice
{
public:
    DecoderNotice() = delete;

    static void warning(const QString& text, const char* file, int line, const char* function);
    static void success(const QString& text, const char* file, int line, const char* function);
    static void error(const QString& text, const char* file, int line, const char* function);
};

#define DECODER_NOTICE(kind, text) DecoderNotice::kind((text), __FILE__, __LINE__, Q_FUNC_INFO)
