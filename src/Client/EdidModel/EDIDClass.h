#pragma once

#include "EdidModel/PropertiesClass.h"

#include <memory>

class DetailedResolutionListClass;
class EstablishedResolutionClass;
class ExtensionBlockListClass;
class StandardResolutionListClass;

// The EDID being edited: eight 128-byte blocks in one working buffer, the
// identity of block 0 and the lists through which the editors change it.
class EDIDClass
{
public:
    static constexpr int BlockSize = 128;
    static constexpr int BlockCount = 8;
    static constexpr int BufferSize = BlockSize * BlockCount;
    static constexpr int InstallerNameSize = 256;

    EDIDClass();
    ~EDIDClass();
    EDIDClass(const EDIDClass &) = delete;
    EDIDClass &operator=(const EDIDClass &) = delete;

    bool UpdateChecksums();
    DetailedResolutionListClass *GetDetailedList();
    bool Parse();
    bool Build();

    std::unique_ptr<uchar[]> pristine;
    std::unique_ptr<uchar[]> working;
    std::unique_ptr<uchar[]> reference;
    std::unique_ptr<char[]> installerName;
    bool modified = false;
    PropertiesClass identity;
    PropertiesClass referenceIdentity;
    std::unique_ptr<DetailedResolutionListClass> detailedList;
    std::unique_ptr<StandardResolutionListClass> standardList;
    std::unique_ptr<EstablishedResolutionClass> establishedTimings;
    std::unique_ptr<ExtensionBlockListClass> extensionList;
};
