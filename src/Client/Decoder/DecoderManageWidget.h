#pragma once

#include <QWidget>

class DecoderControlWidget;
class DecoderLeftWidget;
class DecoderNetWorkWidget;
class QTabWidget;
class VideoSourceManageWidget;

// The decoder management page: the decoder panel beside the three tabs
// (network settings, video source management, decoder control).
class DecoderManageWidget : public QWidget
{
    Q_OBJECT

public:
    explicit DecoderManageWidget(QWidget* parent = nullptr);

    DecoderLeftWidget* panel() const { return m_panel; }
    DecoderNetWorkWidget* networkPage() const { return m_network; }
    VideoSourceManageWidget* sourcePage() const { return m_sources; }
    DecoderControlWidget* controlPage() const { return m_control; }
    QTabWidget* tabs() const { return m_tabs; }

private:
    DecoderLeftWidget* m_panel = nullptr;
    QTabWidget* m_tabs = nullptr;
    DecoderNetWorkWidget* m_network = nullptr;
    VideoSourceManageWidget* m_sources = nullptr;
    DecoderControlWidget* m_control = nullptr;
};
