#include "Common/DialogForm.h"

#include <QDialog>
#include <QWidget>

namespace {

QDialog *holder(QWidget *form)
{
    // The form normally sits directly in its dialog; a kit frame may put a
    // container between them, so walk up to the first dialog.
    for (QWidget *w = form ? form->parentWidget() : nullptr; w; w = w->parentWidget()) {
        if (auto *dialog = qobject_cast<QDialog *>(w))
            return dialog;
    }
    return nullptr;
}

} // namespace

void DialogForm::rejectHolder(QWidget *form)
{
    if (QDialog *dialog = holder(form))
        dialog->reject();
}

void DialogForm::acceptHolder(QWidget *form)
{
    if (QDialog *dialog = holder(form))
        dialog->accept();
}
