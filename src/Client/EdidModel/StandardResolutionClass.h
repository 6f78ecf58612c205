#pragma once

#include "EdidModel/ItemClass.h"

// One 2-byte standard timing: width, aspect ratio and refresh rate.
class StandardResolutionClass : public ItemClass
{
public:
    // knownMode of a mode outside the table of known modes.
    static constexpr int UnknownMode = 20;

    StandardResolutionClass() = default;
    StandardResolutionClass(const StandardResolutionClass &) = default;
    StandardResolutionClass &operator=(const StandardResolutionClass &) = default;
    virtual ~StandardResolutionClass() = default;

    bool Read(const uchar *bytes, int length) override;
    bool Write(uchar *out, int length) override;
    bool IsValid() const;

    // The height a width gives at an aspect code 0..3; 0 for another code.
    static int HeightOf(int width, int aspect);
    // The table entry of a width and aspect code, or UnknownMode.
    static int KnownModeOf(int width, int aspect);

    int knownMode = 0;
    int aspect = 1;
    int width = 640;
    int height = 480;
    int refresh = 60;
};
