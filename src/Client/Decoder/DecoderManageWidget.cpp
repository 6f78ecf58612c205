#include "Decoder/DecoderManageWidget.h"

#include "Decoder/DecoderControlWidget.h"
#include "Decoder/DecoderLeftWidget.h"
#include "Decoder/DecoderNetWorkWidget.h"
#include "Decoder/VideoSourceManageWidget.h"

#include <QHBoxLayout>
#include <QTabWidget>

DecoderManageWidget::DecoderManageWidget(QWidget* parent)
    : QWidget(parent)
    , m_panel(new DecoderLeftWidget(this))
    , m_tabs(new QTabWidget(this))
    , m_network(new DecoderNetWorkWidget(m_tabs))
    , m_sources(new VideoSourceManageWidget(m_tabs))
    , m_control(new DecoderControlWidget(m_tabs))
{
    setObjectName(QStringLiteral("DecoderManageWidget"));
    m_tabs->setObjectName(QStringLiteral("tabWidgetDecoder"));
    m_tabs->addTab(m_network, tr("网络设置"));
    m_tabs->addTab(m_sources, tr("视频源管理"));
    m_tabs->addTab(m_control, tr("解码控制"));
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(m_panel);
    layout->addWidget(m_tabs, 1);
    // Each login reads the decoder's network settings; the channel page reads
    // its layout on its own (when shown after a login).
    connect(m_panel, &DecoderLeftWidget::decoderReady, m_network, &DecoderNetWorkWidget::loadSettings);
}
