#pragma once

#include "EdidModel/PropertiesClass.h"

#include <memory>

class DetailedResolutionListClass;
class EdidFileCursor;
class QByteArray;
class QIODevice;
class QString;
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

    // EDID files: formats 1..6 are bin, dat, inf, txt, csv and exe.
    bool SaveFile(const QString &path, int format, const char *modelName);
    bool WriteFile(QIODevice *file, int format, const char *modelName);
    bool LoadFile(const QString &path, bool takeIdentity);
    bool LoadFile(QIODevice *file, bool takeIdentity);
    bool Normalize(uchar *edid);
    bool ReadPattern(QIODevice *file, bool takeIdentity, const char *pattern);
    bool ReadInf(QIODevice *file, bool takeIdentity);
    bool ReadInstaller(QIODevice *file, bool takeIdentity);
    static const char *SaveFileFilter();
    static const char *LoadFileFilter();
    // Patches a copy of the installer template; false when the template
    // lacks a field or the blocks do not fit, so no installer without its
    // EDID is ever written.
    static bool PatchInstaller(QByteArray &copy, const char *name, const PropertiesClass &identity,
                               const uchar *blocks, int n);
    static QByteArray InstallerTemplate();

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

private:
    struct Attempt;
    bool TakeBlock(Attempt &attempt, int index, const uchar *block, bool takeIdentity);
    void TakeIdentity(const uchar *block0, bool takeIdentity);
    bool WriteBody(QIODevice *file, int format, const char *modelName, const uchar *out, int n);
};
