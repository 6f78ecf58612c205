#include "DetailedEdidWidget/DetailedEdidWidget.h"

#include "MessageBox/MessageBoxDialog.h"

#include "UploadManager.h"

#include "DetailedResolutionDialog/ui_DetailedTimingForm.h"

namespace {

// The texts the shared form looks up in this page's own context (its file
// dialogs and boxes), listed for the catalogs.
[[maybe_unused]] const char *const pageTexts[] = {
    QT_TRANSLATE_NOOP("DetailedEdidWidget", "Import"),
    QT_TRANSLATE_NOOP("DetailedEdidWidget", "Export"),
    QT_TRANSLATE_NOOP("DetailedEdidWidget", "Failed to write file!"),
    QT_TRANSLATE_NOOP("DetailedEdidWidget", "Failed to import file!"),
};

} // namespace

DetailedEdidWidget::DetailedEdidWidget(QWidget *parent)
    : DetailedTimingForm("DetailedEdidWidget", parent)
{
    // The form's first draw ran before this page's own rule for its buttons
    // was in place.
    refresh();
}

void DetailedEdidWidget::updateActions(bool encodable)
{
    ui->pushButtonOk->setEnabled(encodable);
}

void DetailedEdidWidget::submit()
{
    // The file is written anew before every upload: the device always gets
    // the page's current document.
    if (!Export())
        return;
    if (UploadManager::getInstance()->uploadEdid(edidIndex, fileName))
        MessageBoxDialog::success(nullptr, tr("EDID更新成功！"), __FILE__, __LINE__, Q_FUNC_INFO);
    else
        MessageBoxDialog::critical(nullptr, tr("EDID更新失败！"), __FILE__, __LINE__, Q_FUNC_INFO);
}
