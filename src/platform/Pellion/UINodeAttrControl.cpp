/*
 * Turns the attributes of a node into a form of editors that stay in step with them.
 * createNodeWidget() walks the groups and their attributes, and editorFor() picks a builder by the
 * attribute's type tag. The builders share one pattern: a show lambda copies the attribute into
 * the widget, at the start and again on valueChanged, and a signal of the widget sends an edit to
 * the attribute and then runs show once more. The lambdas hold the attribute through a QPointer,
 * so an editor that outlives its attribute does nothing.
 */
#include "UINodeAttrControl.h"

#include "NDAttributeBase.h"
#include "NDAttributeGroup.h"
#include "NDBoolAttribute.h"
#include "NDColorAttribute.h"
#include "NDIntAttribute.h"
#include "NDNodeBase.h"
#include "NDRealAttribute.h"
#include "NDStringAttribute.h"

#include <QCheckBox>
#include <QColor>
#include <QColorDialog>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>

namespace {

// Editors follow the attribute; the range of the attribute is a hint only,
// widened to hold the value the attribute has. After an edit the editor shows
// the attribute again: a node that refuses a value writes the old one back
// with the attribute's signals blocked.
QWidget *intEditor(NDIntAttribute *attribute, QWidget *parent)
{
    auto *spin = new QSpinBox(parent);
    // One edit per finished entry, not one per keystroke.
    spin->setKeyboardTracking(false);
    QPointer<NDIntAttribute> guard(attribute);
    auto show = [spin, guard]() {
        if (!guard)
            return;
        const int value = guard->getValue().toInt();
        // setRange() and setValue() may both emit valueChanged; unblocked, that would send a mere
        // refresh back to the attribute as a user edit.
        QSignalBlocker blocker(spin);
        // The range must come before the value, because setValue() clamps. With attribute limits 0
        // to 10 and value 15 the range becomes 0 to 15 and 15 is shown; once the value is 5, the
        // range is back to 0 to 10.
        spin->setRange(std::min(guard->getMinValue(), value), std::max(guard->getMaxValue(), value));
        // A step of 0 would leave the arrows without effect, so 1 is the least.
        spin->setSingleStep(std::max(1, guard->getSingleStep()));
        spin->setValue(value);
    };
    show();
    QObject::connect(attribute, &NDAttributeBase::valueChanged, spin, show);
    QObject::connect(spin, QOverload<int>::of(&QSpinBox::valueChanged), spin, [guard, show](int value) {
        if (guard)
            guard->setValue(value, true);
        show();
    });
    return spin;
}

QWidget *realEditor(NDRealAttribute *attribute, QWidget *parent)
{
    auto *spin = new QDoubleSpinBox(parent);
    spin->setKeyboardTracking(false);
    spin->setDecimals(3);
    QPointer<NDRealAttribute> guard(attribute);
    auto show = [spin, guard]() {
        if (!guard)
            return;
        const double value = guard->getValue().toDouble();
        // The box rounds to three decimals: 0.12345 is shown as 0.123. With signals blocked that
        // rounding stays in the display and is not written back to the attribute.
        QSignalBlocker blocker(spin);
        spin->setRange(std::min(guard->getMinValue(), value), std::max(guard->getMaxValue(), value));
        spin->setSingleStep(guard->getSingleStep());
        spin->setValue(value);
    };
    show();
    QObject::connect(attribute, &NDAttributeBase::valueChanged, spin, show);
    QObject::connect(spin, QOverload<double>::of(&QDoubleSpinBox::valueChanged), spin, [guard, show](double value) {
        if (guard)
            guard->setValue(value, true);
        show();
    });
    return spin;
}

QWidget *boolEditor(NDBoolAttribute *attribute, QWidget *parent)
{
    auto *box = new QCheckBox(parent);
    QPointer<NDBoolAttribute> guard(attribute);
    auto show = [box, guard]() {
        if (!guard)
            return;
        // setChecked() emits toggled on a change, which would otherwise turn the refresh into an
        // edit.
        QSignalBlocker blocker(box);
        box->setChecked(guard->getValue().toBool());
    };
    show();
    QObject::connect(attribute, &NDAttributeBase::valueChanged, box, show);
    QObject::connect(box, &QCheckBox::toggled, box, [guard, show](bool checked) {
        if (guard)
            guard->setValue(checked, true);
        show();
    });
    return box;
}

QWidget *colorEditor(NDColorAttribute *attribute, QWidget *parent)
{
    auto *button = new QPushButton(parent);
    QPointer<NDColorAttribute> guard(attribute);
    auto show = [button, guard]() {
        if (!guard)
            return;
        const QColor color = guard->getValue().value<QColor>();
        // HexArgb puts alpha first: pure red with alpha 128 reads #80ff0000.
        button->setText(color.name(QColor::HexArgb));
        button->setStyleSheet(QStringLiteral("background-color: %1;").arg(color.name(QColor::HexArgb)));
    };
    show();
    QObject::connect(attribute, &NDAttributeBase::valueChanged, button, show);
    QObject::connect(button, &QPushButton::clicked, button, [button, guard, show]() {
        if (!guard)
            return;
        // getColor() runs its own event loop, so the attribute can vanish while the dialog is
        // open; hence the second look at guard. A cancelled dialog returns an invalid colour and
        // nothing is written.
        const QColor color = QColorDialog::getColor(guard->getValue().value<QColor>(), button, QString(),
                                                    QColorDialog::ShowAlphaChannel);
        if (color.isValid() && guard)
            guard->setValue(color, true);
        show();
    });
    return button;
}

QWidget *stringEditor(NDStringAttribute *attribute, QWidget *parent)
{
    // The holder makes the line edit and the optional button one form field, so that disabling it
    // disables both.
    auto *holder = new QWidget(parent);
    auto *layout = new QHBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *edit = new QLineEdit(holder);
    layout->addWidget(edit);
    QPointer<NDStringAttribute> guard(attribute);
    auto show = [edit, guard]() {
        if (!guard)
            return;
        QSignalBlocker blocker(edit);
        edit->setText(guard->getValue().toString());
    };
    show();
    QObject::connect(attribute, &NDAttributeBase::valueChanged, edit, show);
    // editingFinished comes on Return or when focus leaves, so typing alone does not touch the
    // attribute.
    QObject::connect(edit, &QLineEdit::editingFinished, edit, [edit, guard, show]() {
        if (guard)
            guard->setValue(edit->text(), true);
        show();
    });
    if (attribute->isShowButton()) {
        auto *button = new QPushButton(attribute->getButtonString(), holder);
        layout->addWidget(button);
        QObject::connect(button, &QPushButton::clicked, button, [guard]() {
            if (!guard)
                return;
            const NDStringAttribute::ButtonFunction function = guard->getButtonFunction();
            QString text = guard->getValue().toString();
            // The last test of guard comes after the call, in case the attribute is destroyed
            // while the function runs. A false result leaves the value alone.
            if (function && function(text) && guard)
                guard->setValue(text, true);
        });
    }
    return holder;
}

// The casts are unchecked, so getType() must agree with the real class of the attribute. A type
// without a case gives null, which createNodeWidget() takes as no row.
QWidget *editorFor(NDAttributeBase *attribute, QWidget *parent)
{
    switch (attribute->getType()) {
    case NDAttributeBase::IntType:
        return intEditor(static_cast<NDIntAttribute *>(attribute), parent);
    case NDAttributeBase::RealType:
        return realEditor(static_cast<NDRealAttribute *>(attribute), parent);
    case NDAttributeBase::BoolType:
        return boolEditor(static_cast<NDBoolAttribute *>(attribute), parent);
    case NDAttributeBase::ColorType:
        return colorEditor(static_cast<NDColorAttribute *>(attribute), parent);
    case NDAttributeBase::StringType:
        return stringEditor(static_cast<NDStringAttribute *>(attribute), parent);
    }
    return nullptr;
}

} // namespace

QWidget *UINodeAttrControl::createNodeWidget(NDNodeBase *node, QWidget *parent)
{
    if (!node)
        return nullptr;
    auto *widget = new QWidget(parent);
    widget->setObjectName(QStringLiteral("UINodeAttrWidget"));
    auto *layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);

    QList<NDAttributeGroup *> groups;
    node->getAllAttributeGroups(groups);
    for (NDAttributeGroup *group : qAsConst(groups)) {
        auto *box = new QGroupBox(group->getDisplayName(), widget);
        auto *form = new QFormLayout(box);
        QList<NDAttributeBase *> attributes;
        group->getAttributes(attributes);
        for (NDAttributeBase *attribute : qAsConst(attributes)) {
            QWidget *editor = editorFor(attribute, box);
            if (!editor)
                continue;
            // The object name lets findChild() reach an editor by attribute name; for a string
            // attribute it belongs to the holder, not to the line edit.
            editor->setObjectName(attribute->getName());
            editor->setEnabled(attribute->isEnable());
            QObject::connect(attribute, &NDAttributeBase::enableChanged, editor, &QWidget::setEnabled);
            form->addRow(new QLabel(attribute->getDisplayName(), box), editor);
        }
        layout->addWidget(box);
    }
    // Takes the spare height, so the group boxes stay at the top.
    layout->addStretch(1);
    return widget;
}
