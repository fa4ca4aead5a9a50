#pragma once

// Qt
#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QWidget>
// C++
#include <functional>
#include <memory>

// Calls action with the first widget of type T that becomes the active modal widget, from
// inside the modal loop that shows it. When none comes up in time, the test fails and whatever
// modal widget is up is closed, so that the test cannot hang.
template <class T> void whenModal(std::function<void(T *)> action, int timeoutMs = 5000)
{
    auto *timer = new QTimer(qApp);
    timer->setObjectName(QStringLiteral("modalWatch"));
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    QObject::connect(timer, &QTimer::timeout, timer, [timer, clock, action, timeoutMs] {
        auto *widget = qobject_cast<T *>(QApplication::activeModalWidget());
        if (widget && widget->isVisible()) {
            timer->stop();
            timer->deleteLater();
            action(widget);
        } else if (clock->hasExpired(timeoutMs)) {
            timer->stop();
            timer->deleteLater();
            QTest::qFail("the expected modal widget did not come up", __FILE__, __LINE__);
            if (QWidget *other = QApplication::activeModalWidget())
                other->close();
        }
    });
    timer->start(10);
}

// Stops the watches that are still waiting and returns whether there were any. Call it from
// cleanup(), so that a watch a test left behind cannot catch the next test's widget:
//     QVERIFY2(!cancelPendingWatches(), "an expected modal widget did not come up");
inline bool cancelPendingWatches()
{
    const auto pending = qApp->findChildren<QTimer *>(QStringLiteral("modalWatch"));
    bool any = false;
    for (QTimer *timer : pending) {
        any = any || timer->isActive();
        timer->stop();
        delete timer;
    }
    return any;
}

// What a message box showed.
struct SeenBox
{
    bool seen = false;
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    Qt::TextFormat textFormat = Qt::AutoText;
    QWidget *owner = nullptr;
};

// Records the next message box into seen and closes it with the answer, pressed as a user
// presses it.
inline void answerBox(SeenBox &seen, QMessageBox::StandardButton answer = QMessageBox::Ok)
{
    whenModal<QMessageBox>([&seen, answer](QMessageBox *box) {
        seen.seen = true;
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.icon = box->icon();
        seen.buttons = box->standardButtons();
        if (auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label")))
            seen.textFormat = label->textFormat();
        seen.owner = box->parentWidget();
        // A box without the answer is an unexpected one: close it all the same.
        QAbstractButton *button = box->button(answer);
        if (!button)
            button = box->escapeButton();
        if (!button && !box->buttons().isEmpty())
            button = box->buttons().constFirst();
        if (button)
            QTest::mouseClick(button, Qt::LeftButton);
    });
}
