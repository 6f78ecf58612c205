#pragma once

#include "DeviceResult.h"
#include "DeviceState.h"

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVector>

// The device's EDIDs and its small file store: the custom EDID slots (a name
// and an EDID each), the EDID of every input port, and the files that
// downloadData reads and uploadData writes (kept in the state beside the
// maintenance uploads, so both see one store). Every EDID is checked as a
// device checks it before taking it; a refused one changes nothing.
class EdidStore
{
public:
    static constexpr int SlotCount = 8;
    static constexpr int BlockSize = 128;
    static constexpr int MaxEdidSize = 8 * BlockSize;
    static constexpr int MaxFileName = 64;
    static constexpr int MaxFileSize = 64 * 1024;
    static constexpr int MaxFiles = 64;

    EdidStore(DeviceState& state, ChangeNotifier notify);

    // 128..1024 bytes in whole blocks, the header, every block's checksum,
    // and no more extension blocks announced than follow.
    static DeviceResult checkEdid(const QByteArray& edid);
    // 1..64 characters of A-Z, a-z, 0-9, ".", "_" and "-", not starting with ".".
    static DeviceResult checkFileName(const QString& name);

    QStringList slotNames() const { return m_slotNames; }
    QByteArray slotEdid(int slot) const { return m_slotEdids.value(slot); }
    // Other clients learn the new name from syncCustomEdidName.
    DeviceResult renameSlot(int slot, const QString& name);
    DeviceResult uploadSlot(int slot, const QByteArray& edid);

    QByteArray portEdid(int port) const { return m_portEdids.value(port); }
    DeviceResult uploadPortEdid(int port, const QByteArray& edid);

    // Whether an upload of name may reach end bytes: the name rule, the size
    // limit, and room for a new file.
    DeviceResult checkUpload(const QString& name, qint64 end) const;
    // data receives the file, empty when there is none.
    DeviceResult download(const QString& name, QByteArray* data) const;
    // A file put on the device behind the clients' backs, unchecked, so that
    // damaged files can be planted.
    void plantFile(const QString& name, const QByteArray& bytes) { m_state.files.insert(name, bytes); }
    bool removeFile(const QString& name) { return m_state.files.remove(name) > 0; }
    QByteArray file(const QString& name) const { return m_state.files.value(name); }
    QStringList fileNames() const { return m_state.files.keys(); }
    // A full store refuses every new file.
    void setFull(bool full) { m_full = full; }
    bool isFull() const { return m_full; }

    // Control commands of this area: the first word names one of them.
    static QStringList controlCommands();
    static QString controlHelp();
    QString control(const QStringList& words);

private:
    DeviceState& m_state;
    ChangeNotifier m_notify;
    QStringList m_slotNames;
    QVector<QByteArray> m_slotEdids;
    QMap<int, QByteArray> m_portEdids;
    bool m_full = false;
};
