// SPDX-License-Identifier: MIT
#include "tests/fixtures/modalwatch.h"
#include "tests/fixtures/savegamefiles.h"
#include "tests/fixtures/testfiles.h"
#include "tests/fixtures/testplatform.h"
#include "toolkit/widgets/application.h"
#include "ui/quelsa.h"

// Qt
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
// C++
#include <memory>

namespace {

// What the window shows: its texts, its buttons and the box a command brought up.
struct TWindowState
{
    // Holds the texts in the order stateOf() reads the edits, so the first entry is the text of
    // ebOpen. The tests take the opened name with texts.constFirst().
    QStringList texts;
    bool saveEnabled = false;
    bool fixMeEnabled = false;
    SeenBox box;

    // The box's owner is left out on purpose of the comparison's use: two windows that behave
    // alike each bring up a box of their own, and comparing owners would make them differ.
    bool operator==(const TWindowState &other) const
    {
        return texts == other.texts && saveEnabled == other.saveEnabled &&
               fixMeEnabled == other.fixMeEnabled && box.seen == other.box.seen &&
               box.title == other.box.title && box.text == other.box.text &&
               box.icon == other.box.icon;
    }
};

// QCOMPARE finds this function by argument-dependent lookup, which is why it stands in the
// namespace of TWindowState. It returns a string allocated by QTest::toString(), which QCOMPARE
// frees with delete[].
char *toString(const TWindowState &state)
{
    // The title and the text go into one arg() call, which fills both places in a single pass, so
    // a percent sign in the title is not read as a place for the text.
    return QTest::toString(QStringLiteral("%1; Save %2, FixMe %3; box %4: %5 %6")
                               .arg(state.texts.join(QStringLiteral(" | ")))
                               .arg(state.saveEnabled)
                               .arg(state.fixMeEnabled)
                               .arg(state.box.seen)
                               .arg(state.box.title, state.box.text));
}

// Reads the window from outside, by object names. Each name must belong to a child of the window,
// because findChild() gives null for an unknown name and the result is used at once. Without a box
// argument the state says that no box was seen.
TWindowState stateOf(const TMain &window, const SeenBox &box = {})
{
    TWindowState state;
    for (const char *name :
         {"ebOpen", "ebSave", "ebStatus", "heAddress", "heByte", "he4Bytes", "feBytes", "hePreset"})
        state.texts << window.findChild<QLineEdit *>(QLatin1String(name))->text();
    state.saveEnabled = window.findChild<QWidget *>(QStringLiteral("SaveButton"))->isEnabled();
    state.fixMeEnabled = window.findChild<QWidget *>(QStringLiteral("FixMeButton"))->isEnabled();
    state.box = box;
    return state;
}

struct TDropResult
{
    bool enterAccepted = false;
    bool dropAccepted = false;
    Qt::DropAction action = Qt::IgnoreAction;
};

// Drags data onto the window and drops it there, as Qt delivers a drag from another program,
// then runs what the drop left queued.
TDropResult dropOn(TMain &window, const QMimeData &data, Qt::DropActions actions,
                   Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    const QPointF where = QRectF(window.rect()).center();
    TDropResult result;
    // The events keep only a pointer to the data, so the caller has to keep the data alive until
    // this function returns.
    QDragEnterEvent enter(where.toPoint(), actions, &data, Qt::LeftButton, modifiers);
    QCoreApplication::sendEvent(&window, &enter);
    result.enterAccepted = enter.isAccepted();
    // The drop is sent whatever became of the enter event, so a test sees the window's answer to
    // each of the two by itself.
    QDropEvent drop(where, actions, &data, Qt::LeftButton, modifiers);
    QCoreApplication::sendEvent(&window, &drop);
    result.dropAccepted = drop.isAccepted();
    result.action = drop.dropAction();
    // Work the window queued during the drop runs here, boxes included, so the state can be read
    // as soon as dropOn() returns. A test that expects a box has to arm its watch before the call.
    QCoreApplication::sendPostedEvents();
    return result;
}

std::unique_ptr<QMimeData> urls(const QList<QUrl> &list)
{
    auto data = std::make_unique<QMimeData>();
    data->setUrls(list);
    return data;
}

} // namespace

class TestDrop : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void droppedFileOpensAsAConfirmedOpen_data();
    void droppedFileOpensAsAConfirmedOpen();
    void dropIsTakenAsACopy_data();
    void dropIsTakenAsACopy();
    void anythingButOneLocalFileIsIgnored_data();
    void anythingButOneLocalFileIsIgnored();
    void nameThatIsNotKeptExactlyIsRefused_data();
    void nameThatIsNotKeptExactlyIsRefused();

private:
    // A window that has a savegame loaded, so that whatever a drop clears shows.
    std::unique_ptr<TMain> loadedWindow();

    // Made anew by init() before each data row and removed by cleanup(), so no row sees the files
    // of another. FLoaded is a path inside it.
    std::unique_ptr<QTemporaryDir> FDir;
    QString FLoaded;
};

void TestDrop::initTestCase()
{
    // The tests find the dialog as a QFileDialog widget and type into its name field. A native
    // dialog would offer neither.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    // Windows come and go between the rows, and the last one closing must not ask the application
    // to quit.
    QApplication::setQuitOnLastWindowClosed(false);
    TApplication::setTitle(QStringLiteral("Tandrel"));
}

void TestDrop::init()
{
    FDir = std::make_unique<QTemporaryDir>();
    QVERIFY(FDir->isValid());
    FLoaded = FDir->filePath(QStringLiteral("loaded.ess"));
    // The four bytes differ from those of the default savegame that the tests drop. They stand
    // least significant first: 00 00 00 44 reads as 44000000, which is 512 as a float, against
    // 49000000, which is 524288. A drop that loads therefore changes the displays.
    QVERIFY(wellFormedSavegame("\x00\x00\x00\x44").writeTo(FLoaded));
}

void TestDrop::cleanup()
{
    // cancelPendingWatches() returns true when a watch was still waiting, so a box that a test
    // demanded but never got fails the row here. Tests in which a box may stay away cancel the
    // watches themselves before they end.
    QVERIFY2(!cancelPendingWatches(), "an expected modal widget did not come up");
    FDir.reset();
}

// The list has the shape of a command line, the program's name first and the file second. Each
// call gives a new window in the same starting state, which makes two of them comparable.
std::unique_ptr<TMain> TestDrop::loadedWindow()
{
    auto window = std::make_unique<TMain>(QStringList{QStringLiteral("TNR"), FLoaded});
    window->show();
    return window;
}

void TestDrop::droppedFileOpensAsAConfirmedOpen_data()
{
    QTest::addColumn<QByteArray>("image");
    QTest::addColumn<qint64>("size"); // a sparse file of this size when image is null
    QTest::addColumn<bool>("box");

    QTest::newRow("a savegame") << wellFormedSavegame().bytes() << qint64(0) << false;
    QTest::newRow("no marker: the locator's box")
        << TSavegameBuilder().signature().filler(50).bytes() << qint64(0) << true;
    QTest::newRow("not a savegame: nothing reported")
        << QByteArray("notes on the savegames") << qint64(0) << false;
    // A null image selects the sparse file. Its size, 2147483648, is one byte more than
    // 2147483647, the most the program loads.
    QTest::newRow("too large to hold: the application's box")
        << QByteArray() << qint64(2147483648) << true;
}

// Opens one file through the dialog and drops it onto a second, equal window, then compares the
// two states. The dialog's side supplies the expected texts, so the rows need to say only whether
// a box comes.
void TestDrop::droppedFileOpensAsAConfirmedOpen()
{
    QFETCH(QByteArray, image);
    QFETCH(qint64, size);
    QFETCH(bool, box);

    const QString path = FDir->filePath(QStringLiteral("dropped.ess"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // isNull() and not isEmpty() makes the choice, so an empty image that is not null would still
    // be written as an empty file.
    QVERIFY(image.isNull() ? file.resize(size) : file.write(image) == image.size());
    file.close();

    // Each command has a box answered if one comes, so that an unexpected box cannot hang.
    const std::unique_ptr<TMain> opened = loadedWindow();
    SeenBox openBox;
    answerBox(openBox);
    // Both watches must be armed before the click, because the click returns only after the
    // dialog, and a box that follows it, have closed.
    whenModal<QFileDialog>([&path](QFileDialog *dialog) {
        auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        name->setText(path);
        QTest::keyClick(name, Qt::Key_Return);
    });
    QTest::mouseClick(opened->findChild<QWidget *>(QStringLiteral("OpenButton")), Qt::LeftButton);
    // Drops the box watch in the rows where no box came. Left armed, it would still be waiting
    // when the second window gets its file.
    cancelPendingWatches();

    const std::unique_ptr<TMain> dropped = loadedWindow();
    SeenBox dropBox;
    answerBox(dropBox);
    // The temporary mime data lives until the end of this full expression, and so through the
    // queued work that dropOn() runs.
    const TDropResult result = dropOn(*dropped, *urls({QUrl::fromLocalFile(path)}), Qt::CopyAction);
    cancelPendingWatches();

    QVERIFY(result.enterAccepted);
    QVERIFY(result.dropAccepted);
    QCOMPARE(dropBox.seen, box);
    QCOMPARE(stateOf(*dropped, dropBox), stateOf(*opened, openBox));
    // With the system's separators, as the open dialog gives the name.
    QCOMPARE(stateOf(*dropped).texts.constFirst(), QDir::toNativeSeparators(path));
}

void TestDrop::dropIsTakenAsACopy_data()
{
    QTest::addColumn<Qt::DropActions>("actions");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<Qt::DropAction>("taken");

    QTest::newRow("a copy") << Qt::DropActions(Qt::CopyAction) << int(Qt::NoModifier)
                            << Qt::CopyAction;
    // Shift asks for a move when both actions are offered. The window must still report a copy,
    // since a source that is told of a move may delete its file.
    QTest::newRow("a move proposed, a copy taken")
        << (Qt::CopyAction | Qt::MoveAction) << int(Qt::ShiftModifier) << Qt::CopyAction;
    QTest::newRow("a link where no copy is offered")
        << (Qt::LinkAction | Qt::MoveAction) << int(Qt::NoModifier) << Qt::LinkAction;
}

void TestDrop::dropIsTakenAsACopy()
{
    QFETCH(Qt::DropActions, actions);
    QFETCH(int, modifiers);
    QFETCH(Qt::DropAction, taken);

    const QString path = FDir->filePath(QStringLiteral("dropped.ess"));
    QVERIFY(wellFormedSavegame().writeTo(path));
    const std::unique_ptr<TMain> window = loadedWindow();
    const TDropResult result = dropOn(*window, *urls({QUrl::fromLocalFile(path)}), actions,
                                      Qt::KeyboardModifiers(modifiers));

    QVERIFY(result.dropAccepted);
    QCOMPARE(result.action, taken);
    QCOMPARE(stateOf(*window).texts.constFirst(), QDir::toNativeSeparators(path));
}

// The rows name a kind instead of carrying the mime data, because Qt Test runs this function
// before init(), when the folder for the paths does not exist yet.
void TestDrop::anythingButOneLocalFileIsIgnored_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<Qt::DropActions>("actions");

    const Qt::DropActions copy(Qt::CopyAction);
    QTest::newRow("a web address") << "web" << copy;
    QTest::newRow("plain text naming a savegame") << "text" << copy;
    QTest::newRow("a folder") << "folder" << copy;
    QTest::newRow("a file that does not exist") << "missing" << copy;
    QTest::newRow("two savegames") << "two" << copy;
    QTest::newRow("a savegame that may only be moved") << "file" << Qt::DropActions(Qt::MoveAction);
}

void TestDrop::anythingButOneLocalFileIsIgnored()
{
    QFETCH(QString, kind);
    QFETCH(Qt::DropActions, actions);

    const QString path = FDir->filePath(QStringLiteral("dropped.ess"));
    // The file is there in every row, so a refusal comes from the kind of data or the offered
    // action and not from a missing file.
    QVERIFY(wellFormedSavegame().writeTo(path));
    const QUrl file = QUrl::fromLocalFile(path);
    std::unique_ptr<QMimeData> data;
    if (kind == QLatin1String("web"))
        data = urls({QUrl(QStringLiteral("https://example.org/dropped.ess"))});
    else if (kind == QLatin1String("text")) {
        data = std::make_unique<QMimeData>();
        data->setText(path);
    } else if (kind == QLatin1String("folder"))
        data = urls({QUrl::fromLocalFile(FDir->path())});
    else if (kind == QLatin1String("missing"))
        data = urls({QUrl::fromLocalFile(FDir->filePath(QStringLiteral("none.ess")))});
    else if (kind == QLatin1String("two"))
        data = urls({file, QUrl::fromLocalFile(FLoaded)});
    else
        data = urls({file});

    const std::unique_ptr<TMain> window = loadedWindow();
    const TWindowState before = stateOf(*window);
    QVERIFY(before.fixMeEnabled);
    const TDropResult result = dropOn(*window, *data, actions);

    QVERIFY(!result.enterAccepted);
    QVERIFY(!result.dropAccepted);
    QCOMPARE(stateOf(*window), before);
}

void TestDrop::nameThatIsNotKeptExactlyIsRefused_data()
{
    QTest::addColumn<bool>("twin"); // whether a savegame of the name as shown exists too

    QTest::newRow("a name that is not UTF-8") << false;
    QTest::newRow("beside a savegame of the name as shown") << true;
}

// The drop brings the name's bytes; as text, the bad byte becomes U+FFFD, which names another
// file or none.
void TestDrop::nameThatIsNotKeptExactlyIsRefused()
{
    SKIP_UNLESS_POSIX(
        "names are bytes only on POSIX; Windows names are UTF-16, which every name keeps exactly");
    QFETCH(bool, twin);

    const QByteArray folder = QFile::encodeName(FDir->path());
    // The path is put together as bytes, since the byte FF has no place in UTF-8 text.
    const TFileAtBytes notUtf8(folder + "/\xff.ess", wellFormedSavegame().bytes());
    QVERIFY(notUtf8.isWritten());
    // With the twin present, opening the name as text would succeed and load the wrong savegame
    // without a word.
    const QString shown = FDir->filePath(QStringLiteral("\uFFFD.ess"));
    if (twin)
        QVERIFY(wellFormedSavegame().writeTo(shown));

    const std::unique_ptr<TMain> window = loadedWindow();
    SeenBox box;
    answerBox(box, QMessageBox::Ok, QStringLiteral("the box that refuses the name"));
    // fromEncoded() takes %FF as the encoded byte itself, the form in which another program would
    // hand over such a name.
    const QUrl url = QUrl::fromEncoded("file://" + folder + "/%FF.ess");
    dropOn(*window, *urls({url}), Qt::CopyAction);

    QVERIFY(box.seen);
    QCOMPARE(box.title, QStringLiteral("Tandrel"));
    QVERIFY2(box.text.contains(QStringLiteral("not valid UTF-8")), qPrintable(box.text));
    const TWindowState state = stateOf(*window);
    QCOMPARE(state.texts.constFirst(), FLoaded);
    QVERIFY(!state.fixMeEnabled);
}

QTEST_MAIN(TestDrop)
#include "tst_drop.moc"
