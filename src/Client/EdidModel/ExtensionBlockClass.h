/*
 * Declares a block that exists in two forms, raw bytes and typed lists. Parse goes from bytes to
 * lists, Build from lists to bytes, and whoever changes one form must run the matching call before
 * using the other.
 */
#pragma once

#include "EdidModel/ItemClass.h"

#include <memory>

class CEAFlagsClass;
class CEADataListClass;
class DetailedResolutionListClass;
class DIDDataListClass;
class StandardResolutionListClass;

using ExtensionBlockType = int;
enum : ExtensionBlockType { CEA = 0, VTB = 1, DisplayID1 = 2, DisplayID2 = 3, Empty = 4, Other = 5 };

// One 128-byte extension block, parsed into the lists of its kind and
// rebuilt from them; a block of an unknown kind is kept as it came.
class ExtensionBlockClass : public ItemClass
{
public:
    static constexpr int BlockSize = 128;

    ExtensionBlockClass();
    // Defined in the source file, where the list classes are complete; unique_ptr cannot delete
    // the types that are only forward-declared here.
    virtual ~ExtensionBlockClass();
    ExtensionBlockClass(const ExtensionBlockClass &) = delete;
    ExtensionBlockClass &operator=(const ExtensionBlockClass &) = delete;

    bool Read(const uchar *bytes, int length) override;
    bool Write(uchar *out, int length) override;

    bool UpdateType();
    bool Parse();
    bool Build();
    bool ReadDetailedResolutions();
    bool WriteDetailedResolutions();
    bool WriteDisplayIDSection();
    bool IsSupported() const;

    uchar block[BlockSize];
    // Derived from the tag by UpdateType; it decides which lists Parse fills and Build writes.
    ExtensionBlockType kind = CEA;
    std::unique_ptr<CEAFlagsClass> flags;
    std::unique_ptr<DetailedResolutionListClass> detailedList;
    std::unique_ptr<CEADataListClass> dataList;
    std::unique_ptr<StandardResolutionListClass> standardList;
    std::unique_ptr<DIDDataListClass> displayIdList;

private:
    void ParseCea();
    void ParseVtb();
    void ParseDisplayId();
    void BuildCea();
    void BuildVtb();
};
