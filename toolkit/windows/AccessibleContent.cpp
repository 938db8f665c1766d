/*
 * Gives Qt's accessibility layer its own interfaces for three kinds of object: a Notice gets the
 * notification role, and a ContentArea or a QToolBar gets a container that lists only children
 * that are shown, overlap its rectangle and are not empty decorations. installAccessibleContent
 * registers the factory, and Qt then asks it about each object it needs an interface for. A null
 * answer leaves the object to Qt's own interfaces. The list is worked out afresh on each call, so
 * count, child and index agree only while the widgets stay as they are.
 */
#include "toolkit/windows/AccessibleContent.h"

#include "toolkit/windows/Announcer.h"
#include "toolkit/windows/WindowWidget.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QToolBar>

namespace tk {

namespace {
// A container whose accessible children are the child widgets shown within it.
class ShownChildren : public QAccessibleWidget {
  public:
    ShownChildren(QWidget* widget, QAccessible::Role role, const QString& name)
        : QAccessibleWidget(widget, role), name_(name) {}

    int childCount() const override { return int(shown().size()); }
    // Works from the same shown() list as childCount and indexOfChild, so their indexes match; an
    // index outside the list gives null.
    QAccessibleInterface* child(int index) const override {
        const QList<QWidget*> children = shown();
        return index >= 0 && index < children.size() ? QAccessible::queryAccessibleInterface(children[index])
                                                     : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        // A child whose object is not a widget, or not among the shown ones, gives -1.
        return child ? int(shown().indexOf(qobject_cast<QWidget*>(child->object()))) : -1;
    }
    QString text(QAccessible::Text t) const override {
        // With no name of its own the container answers with Qt's name for the widget.
        return t == QAccessible::Name && !name_.isEmpty() ? name_ : QAccessibleWidget::text(t);
    }

  private:
    QList<QWidget*> shown() const {
        QList<QWidget*> children;
        const QWidget* self = widget();
        for (QObject* object : self->children()) {
            auto* child = qobject_cast<QWidget*>(object);
            // isVisibleTo(self) judges visibility relative to the container, so the list holds
            // even before the window is shown; a child that lies wholly outside the container's
            // rectangle is left out.
            if (!child || child->isWindow() || !child->isVisibleTo(self) ||
                !child->geometry().intersects(self->rect()) || isDecoration(child))
                continue;
            children.append(child);
        }
        return children;
    }
    // A nameless picture or box with nothing inside tells nothing.
    static bool isDecoration(QWidget* child) {
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(child);
        // A widget Qt has no interface for is left out too.
        if (!face)
            return true;
        const QAccessible::Role role = face->role();
        return (role == QAccessible::Client || role == QAccessible::Pane || role == QAccessible::Grouping) &&
               face->text(QAccessible::Name).isEmpty() && face->childCount() == 0;
    }

    QString name_;
};

QAccessibleInterface* contentAccessible(const QString&, QObject* object) {
    if (auto* notice = dynamic_cast<Notice*>(object))
        return new QAccessibleWidget(notice, QAccessible::Notification);
    if (auto* area = dynamic_cast<ContentArea*>(object))
        return new ShownChildren(area, QAccessible::Client, QString());
    if (auto* bar = qobject_cast<QToolBar*>(object))
        return new ShownChildren(bar, QAccessible::ToolBar, bar->windowTitle().isEmpty() ? "Toolbar" : QString());
    return nullptr;
}
} // namespace

void installAccessibleContent() { QAccessible::installFactory(contentAccessible); }

} // namespace tk
