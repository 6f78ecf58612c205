#pragma once

#include "DeviceResult.h"
#include "DeviceState.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QString>

// Backup and restore, firmware and front panel of the device: the text
// commands behind sendData ("{Qscene}", "{Rename:2,n,name}",
// "{Upgrade:chip,target,mode,slot,length}" with the transfer it opens),
// input groups, stored files, the recover flag and the card slots.
class MaintenanceArea
{
public:
    static constexpr int PacketSize = 1024;
    static constexpr int TrailerSize = 76;
    static constexpr qint64 MaxImage = qint64(256) * 1024 * 1024;
    // The upload that holds a matrix switcher's scene data.
    static inline const QLatin1String SceneDataFile{"Qscene.dat"};

    // A firmware image the device took whole.
    struct Upgrade
    {
        int chip = 0;   // 1 MCU, 2 FPGA, 3 VODA
        int target = 0; // 1 control card, 2 input, 3 output, 4 front panel
        int mode = 0;   // 0 normal, 255 forced
        int slot = 0;   // slot + 1, or the card address of a forced upgrade
        QByteArray body;
        QByteArray trailer;
        QString tag;
    };

    // How the scene query is answered; the two odd forms play devices that
    // the client must not trust blindly.
    enum class SceneReplyForm { Normal, NoLineEnd, LineEndInside };

    MaintenanceArea(DeviceState& state, ChangeNotifier notify);

    // One sendData request: a text command, or the next piece of an open
    // firmware transfer. reply receives the device's answer.
    DeviceResult sendData(const QByteArray& data, QByteArray* reply);
    bool transferOpen() const { return m_transfer.open; }

    DeviceResult setRecoverFlag(bool flag);
    DeviceResult setSceneInfoList(const std::set<NET_SDK::_SCENE_INFO>& scenes);
    QMap<int, int> matrixStatus() const;

    std::set<NET_SDK::_INPUT_GROUP_INFO> inputGroups() const { return m_state.inputGroups; }
    DeviceResult addInputGroup(const NET_SDK::_INPUT_GROUP_INFO& group);
    DeviceResult setInputGroupList(const std::set<NET_SDK::_INPUT_GROUP_INFO>& groups);
    // Refuses the next addInputGroup (the group dialog's refused add).
    void refuseNextGroup() { m_refuseGroup = true; }

    DeviceResult upload(const QString& name, int offset, const QByteArray& data, bool last);
    DeviceResult vodaUpgrade(int offset, const QByteArray& data, bool last);
    QByteArray file(const QString& name) const { return m_state.files.value(name); }

    DeviceResult setLcdText(int line, const QString& text);
    DeviceResult setFanSpeed(int speed);
    DeviceResult setExctrlBaudRate(int rate);
    DeviceResult setMatrixSplicing(bool flag, int param1, int param2);

    // The card slots: those of the state, else one per card of the ports.
    QList<NET_SDK::_CARD_SLOT_INFO> cardSlots(bool input) const;

    // The device's own until a restore uploads another.
    QByteArray sceneData() const { return m_state.sceneData.isNull() ? seededSceneData() : m_state.sceneData; }
    static QByteArray seededSceneData();
    void setSceneData(const QByteArray& data) { m_state.sceneData = data; }
    void setSceneReplyForm(SceneReplyForm form) { m_sceneReplyForm = form; }
    QList<Upgrade> upgrades() const { return m_upgrades; }

private:
    using Command = DeviceResult (MaintenanceArea::*)(const QStringList& args, QByteArray* reply);
    static const QHash<QString, Command>& commands();

    DeviceResult sceneQuery(const QStringList& args, QByteArray* reply);
    DeviceResult renameScene(const QStringList& args, QByteArray* reply);
    DeviceResult openUpgrade(const QStringList& args, QByteArray* reply);
    DeviceResult takePacket(const QByteArray& data, QByteArray* reply);

    struct Transfer
    {
        bool open = false;
        Upgrade image;
        qint64 length = 0;
        int packets = 0;
        int received = 0;
    };

    DeviceState& m_state;
    ChangeNotifier m_notify;
    Transfer m_transfer;
    QByteArray m_voda;
    QHash<QString, QByteArray> m_uploads; // files on their way in
    QList<Upgrade> m_upgrades;
    SceneReplyForm m_sceneReplyForm = SceneReplyForm::Normal;
    bool m_refuseGroup = false;
};
