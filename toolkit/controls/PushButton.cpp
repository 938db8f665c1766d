/*
 * Wraps a QPushButton whose clicks raise Action, and gives it window-wide Return and Enter keys
 * while it is the default and Escape while it is the cancel button. Shortcuts belong to the window
 * widget, so they are rebuilt whenever either flag changes and again once the button is attached
 * to a window. applyStoredProperty maps stored names onto these setters and hands unknown ones to
 * the font and rectangle handling.
 */
#include "toolkit/controls/PushButton.h"

#include "toolkit/controls/FocusOutline.h"
#include "toolkit/core/QtText.h"
#include "toolkit/windows/Window.h"
#include "toolkit/windows/WindowWidget.h"

#include <QPushButton>
#include <QShortcut>

namespace tk {

PushButton::PushButton() : RectControl(new QPushButton()) {
    // Without this, a button that has the focus would act as the default.
    button()->setAutoDefault(false);
    FocusOutline::install(*button());
    QObject::connect(button(), &QPushButton::clicked, button(), [this] { Action.raise(*this); });
}

QPushButton* PushButton::button() const { return static_cast<QPushButton*>(qwidget()); }

std::string PushButton::Caption() const { return fromQt(button()->text()); }
void PushButton::setCaption(const std::string& caption) { button()->setText(toQt(caption)); }

void PushButton::Push() { button()->click(); }

void PushButton::setDefault(bool isDefault) {
    isDefault_ = isDefault;
    button()->setDefault(isDefault);
    updateShortcuts();
}

void PushButton::setCancel(bool isCancel) {
    isCancel_ = isCancel;
    updateShortcuts();
}

void PushButton::attachTo(Window& window) {
    RectControl::attachTo(window);
    updateShortcuts();
}

void PushButton::updateShortcuts() {
    // Shortcuts belong to the button's window, so they work wherever the focus is in it.
    auto keep = [this](QPointer<QShortcut>& shortcut, bool wanted, QKeySequence keys) {
        // The old shortcut goes first, so switching a flag never leaves two; a QPointer whose
        // shortcut is already gone is null.
        delete shortcut.data();
        if (!wanted || !window())
            return;
        shortcut = new QShortcut(keys, window()->widget());
        shortcut->setContext(Qt::WindowShortcut);
        QObject::connect(shortcut, &QShortcut::activated, button(), [this] {
            // Push goes through click, so Action is raised by the clicked connection, just as for
            // a mouse click.
            if (button()->isVisible() && button()->isEnabled())
                Push();
        });
    };
    keep(returnKey_, isDefault_, QKeySequence(Qt::Key_Return));
    keep(enterKey_, isDefault_, QKeySequence(Qt::Key_Enter));
    keep(escapeKey_, isCancel_, QKeySequence(Qt::Key_Escape));
}

bool PushButton::applyStoredProperty(const std::string& name, const Variant& value) {
    if (name == "Caption")
        setCaption(value.toString());
    else if (name == "Default")
        setDefault(value.toBool());
    else if (name == "Cancel")
        setCancel(value.toBool());
    else if (name == "ButtonStyle")
        ; // One look for every push button.
    else if (applyFontProperty(name, value))
        ;
    else
        return RectControl::applyStoredProperty(name, value);
    // True tells the caller that the name was handled here.
    return true;
}

} // namespace tk
