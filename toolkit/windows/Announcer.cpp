/*
 * Collects announcements made within one turn of the event loop and speaks them as one
 * notification, joined with commas, as a small widget shown in the content area.
 */
#include "toolkit/windows/Announcer.h"

#include <QStringList>
#include <QTimer>

namespace tk {

Notice::Notice(QWidget* area) : QWidget(area) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(0, 0, 1, 1);
}

void Announcer::announce(QWidget& source, const QString& text) {
    if (!area_)
        return;
    // Only the first announcement since the last say() schedules one; the rest join its batch.
    if (waiting_.empty())
        QTimer::singleShot(0, area_, [this] { say(); });
    // Dropping the source's earlier entry keeps only its latest text, placed after the others.
    std::erase_if(waiting_, [&](const auto& item) { return item.first == &source; });
    waiting_.emplace_back(&source, text);
}

void Announcer::say() {
    QStringList texts;
    for (const auto& [source, text] : waiting_)
        if (source && source->isVisible() && !text.isEmpty())
            texts.append(text);
    waiting_.clear();
    if (texts.isEmpty() || !area_ || !area_->isVisible())
        return;
    constexpr std::size_t kept = 4;
    for (const QPointer<Notice>& older : notices_)
        if (older)
            older->hide();
    // Deletes the oldest until three remain, so with the new one at most four notices exist.
    while (notices_.size() >= kept) {
        delete notices_.front().data();
        notices_.pop_front();
    }
    auto* notice = new Notice(area_);
    notice->setAccessibleName(texts.join(QStringLiteral(", ")));
    notice->show();
    notice->raise();
    notices_.emplace_back(notice);
}

} // namespace tk
