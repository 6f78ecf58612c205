/*
 * Edits one video source through widgets while m_source holds the message itself. setVideoSource
 * fills the widgets and records what they then show; OK checks the input, writes it into m_source
 * and emits accepted, after which videoSource() gives the result. For makers with templates,
 * changes to the type, address, account or media port rebuild both stream addresses. An ONVIF
 * search fills the form from a found camera instead, without touching m_source. The slots named
 * on_... are connected by setupUi.
 */
#include "Decoder/VideoSourceConfigWidget.h"

#include "Decoder/StreamUriTemplates.h"
#include "Decoder/VideoSourcePayload.h"
#include "MessageBox/MessageBoxDialog.h"
#include "ui_VideoSourceConfigWidget.h"

#include "Mirandel/DecoderCommunication.h"
#include "Mirandel/Helper.h"

namespace pb = com::qz::protobuf;

namespace {

// Counted in UTF-8 bytes, not characters: seven three-byte Chinese characters make 21 and pass,
// eight make 24 and are refused.
constexpr int MaxNameBytes = 21;

} // namespace

VideoSourceConfigWidget::VideoSourceConfigWidget(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui::VideoSourceConfigWidget)
{
    ui->setupUi(this);
    ui->lineEditPassword->setEchoMode(QLineEdit::Password);
    ui->comboBoxSearchResult->setSizeAdjustPolicy(QComboBox::AdjustToContents);
}

VideoSourceConfigWidget::~VideoSourceConfigWidget()
{
    delete ui;
}

// Adding the first name to an empty list makes it current, which already runs the type slot and
// sets the enabled states for ONVIF.
void VideoSourceConfigWidget::fillDeviceTypes()
{
    for (int type = 0; type < StreamUriTemplates::deviceTypeCount(); ++type)
        ui->comboBoxDeviceType->addItem(StreamUriTemplates::deviceTypeName(type));
}

void VideoSourceConfigWidget::setVideoSource(const pb::VideoSource& source)
{
    ui->lineEditName->setText(VideoSourcePayload::text(source.name()));
    // With 13 names listed, a type of 13 has no entry: the list stays where it was, and OK keeps
    // the 13 unless another entry is picked.
    m_keepType = source.devicetype() < 0 || source.devicetype() >= ui->comboBoxDeviceType->count();
    if (!m_keepType)
        ui->comboBoxDeviceType->setCurrentIndex(source.devicetype());
    m_shownType = ui->comboBoxDeviceType->currentIndex();
    ui->lineEditIP->setText(VideoSourcePayload::text(source.addr()));
    ui->lineEditUserName->setText(VideoSourcePayload::text(source.username()));
    ui->lineEditPassword->setText(VideoSourcePayload::text(source.password()));
    ui->spinBoxMediaPort->setValue(source.mediaport());
    ui->spinBoxOnvifPort->setValue(source.onvifport());
    if (source.transfermode() >= 0 && source.transfermode() < ui->comboBoxMediaTransferMode->count())
        ui->comboBoxMediaTransferMode->setCurrentIndex(source.transfermode());
    // Set after the type, because a type change can rebuild these texts from the fields; the
    // stored addresses must have the last word.
    ui->lineEditMainStreamURI->setText(VideoSourcePayload::text(source.mainstreamuri()));
    ui->lineEditSubStreamURI->setText(VideoSourcePayload::text(source.substreamuri()));
    // Read back from the widgets, not from source, since a spin box clamps values outside its
    // range.
    m_shownMediaPort = ui->spinBoxMediaPort->value();
    m_shownOnvifPort = ui->spinBoxOnvifPort->value();
    m_shownTransferMode = ui->comboBoxMediaTransferMode->currentIndex();
    m_source = source;
}

void VideoSourceConfigWidget::on_comboBoxDeviceType_currentIndexChanged(int index)
{
    const bool onvif = index == pb::ONVIF;
    for (QWidget* widget : {static_cast<QWidget*>(ui->pushButtonSearch), static_cast<QWidget*>(ui->comboBoxSearchResult),
                            static_cast<QWidget*>(ui->spinBoxOnvifPort),
                            static_cast<QWidget*>(ui->comboBoxMediaTransferMode)})
        widget->setEnabled(onvif);
    ui->lineEditMainStreamURI->setEnabled(!onvif);
    ui->lineEditSubStreamURI->setEnabled(!onvif);
    updateStreamUris();
}

void VideoSourceConfigWidget::updateStreamUris()
{
    const int type = ui->comboBoxDeviceType->currentIndex();
    // ONVIF and OTHER leave the current texts alone. For the other types, a stream address typed
    // by hand is replaced at the next rebuild.
    if (!StreamUriTemplates::hasTemplates(type))
        return;
    StreamUriTemplates::Camera camera;
    camera.address = ui->lineEditIP->text().trimmed();
    camera.user = ui->lineEditUserName->text().trimmed();
    camera.password = ui->lineEditPassword->text().trimmed();
    camera.mediaPort = ui->spinBoxMediaPort->value();
    ui->lineEditMainStreamURI->setText(StreamUriTemplates::build(type, true, camera));
    ui->lineEditSubStreamURI->setText(StreamUriTemplates::build(type, false, camera));
}

void VideoSourceConfigWidget::on_lineEditIP_editingFinished()
{
    updateStreamUris();
}

void VideoSourceConfigWidget::on_lineEditUserName_editingFinished()
{
    updateStreamUris();
}

void VideoSourceConfigWidget::on_lineEditPassword_editingFinished()
{
    updateStreamUris();
}

void VideoSourceConfigWidget::on_spinBoxMediaPort_editingFinished()
{
    updateStreamUris();
}

void VideoSourceConfigWidget::on_pushButtonSearch_clicked()
{
    // Clearing a filled list reports index -1, which the selection slot ignores. The first camera
    // added then becomes current and fills the form at once.
    ui->comboBoxSearchResult->clear();
    pb::VideoSourceGroup found;
    if (!DecoderCommunication::getInstance()->onvifSearch(&found)) {
        MessageBoxDialog::critical(this, tr("ONVIF搜索失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
        return;
    }
    for (const pb::VideoSource& source : found.videosource()) {
        if (source.devicetype() != pb::ONVIF)
            continue;
        ui->comboBoxSearchResult->addItem(
            QStringLiteral("%1:%2").arg(VideoSourcePayload::text(source.addr())).arg(source.onvifport()),
            VideoSourcePayload::serialize(source));
    }
}

void VideoSourceConfigWidget::on_comboBoxSearchResult_currentIndexChanged(int index)
{
    // Emptying the list leaves the form as it is.
    if (index < 0)
        return;
    pb::VideoSource source;
    if (!VideoSourcePayload::fromVariant(ui->comboBoxSearchResult->itemData(index), &source)) {
        // A found camera with nothing in it still empties the form, as an empty source would.
        source = pb::VideoSource();
    }
    // Only widgets change here, so a cancelled dialog leaves m_source as it was. The type and the
    // transfer mode stay as selected.
    ui->lineEditName->setText(VideoSourcePayload::text(source.name()));
    ui->lineEditIP->setText(VideoSourcePayload::text(source.addr()));
    ui->spinBoxMediaPort->setValue(source.mediaport());
    ui->spinBoxOnvifPort->setValue(source.onvifport());
    ui->lineEditUserName->setText(VideoSourcePayload::text(source.username()));
    ui->lineEditPassword->setText(VideoSourcePayload::text(source.password()));
    ui->lineEditMainStreamURI->setText(VideoSourcePayload::text(source.mainstreamuri()));
    ui->lineEditSubStreamURI->setText(VideoSourcePayload::text(source.substreamuri()));
}

void VideoSourceConfigWidget::on_pushButtonOk_clicked()
{
    // All checks come before the first write, so refused input leaves m_source unchanged and the
    // form open.
    const QString name = ui->lineEditName->text().trimmed();
    const QString address = ui->lineEditIP->text().trimmed();
    if (name.isEmpty()) {
        MessageBoxDialog::critical(this, tr("设备名称不能为空！"), __FILE__, __LINE__, Q_FUNC_INFO);
        ui->lineEditName->setFocus();
        return;
    }
    if (!Mirandel::Helper::isIP(address)) {
        MessageBoxDialog::critical(this, tr("IP 地址无效！"), __FILE__, __LINE__, Q_FUNC_INFO);
        ui->lineEditIP->setFocus();
        return;
    }
    if (name.toUtf8().size() > MaxNameBytes) {
        MessageBoxDialog::critical(this, tr("设备名称超出最大长度！"), __FILE__, __LINE__, Q_FUNC_INFO);
        ui->lineEditName->setFocus();
        return;
    }
    // Only fields shown in the form are set; others in m_source, such as param8, pass through
    // unchanged.
    m_source.set_name(VideoSourcePayload::utf8(name));
    const int type = ui->comboBoxDeviceType->currentIndex();
    if (!m_keepType || type != m_shownType)
        m_source.set_devicetype(pb::DeviceType(type));
    m_source.set_addr(VideoSourcePayload::utf8(address));
    m_source.set_username(VideoSourcePayload::utf8(ui->lineEditUserName->text().trimmed()));
    m_source.set_password(VideoSourcePayload::utf8(ui->lineEditPassword->text().trimmed()));
    // A stored 0 that the spin box shows as 1 stays 0 if untouched: 1 equals the shown value and 0
    // is below 1. In a new source the shown value is -1, so the port is stored.
    if (ui->spinBoxMediaPort->value() != m_shownMediaPort || m_source.mediaport() >= 1)
        m_source.set_mediaport(ui->spinBoxMediaPort->value());
    if (ui->spinBoxOnvifPort->value() != m_shownOnvifPort || m_source.onvifport() >= 1)
        m_source.set_onvifport(ui->spinBoxOnvifPort->value());
    m_source.set_mainstreamuri(VideoSourcePayload::utf8(ui->lineEditMainStreamURI->text().trimmed()));
    m_source.set_substreamuri(VideoSourcePayload::utf8(ui->lineEditSubStreamURI->text().trimmed()));
    const int mode = ui->comboBoxMediaTransferMode->currentIndex();
    // With two modes listed, a stored 2 survives as long as the selection is unchanged; a stored 0
    // or 1 is simply replaced by the selection.
    if (mode != m_shownTransferMode || m_source.transfermode() < ui->comboBoxMediaTransferMode->count())
        m_source.set_transfermode(mode);
    // Emitted last: a listener that reads videoSource() must find the new values.
    emit accepted();
}

void VideoSourceConfigWidget::on_pushButtonCancel_clicked()
{
    emit rejected();
}
