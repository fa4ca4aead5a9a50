// SPDX-License-Identifier: MIT
#include "ui/quelsa.h"

#include "controls/floatedit.h"
#include "controls/spinhex.h"
#include "core/bytepatcher.h"
#include "core/displays.h"
#include "core/existingcopy.h"
#include "core/outputpath.h"
#include "core/savegamelocator.h"
#include "toolkit/core/errors.h"
#include "toolkit/core/memorystream.h"
#include "toolkit/core/nativename.h"
#include "toolkit/core/pathsplit.h"
#include "toolkit/core/pathstatus.h"
#include "toolkit/widgets/application.h"
#include "toolkit/widgets/applicationfont.h"
#include "toolkit/widgets/bitbtn.h"
#include "toolkit/widgets/messagebeep.h"
#include "toolkit/widgets/messagebox.h"
#include "toolkit/widgets/opendialog.h"
#include "toolkit/widgets/overridecursor.h"
#include "toolkit/widgets/resourcepicture.h"
#include "toolkit/widgets/savedialog.h"
#include "ui/linefit.h"
#include "ui/mainicon.h"
#include "windowpictures.h"

// Qt
#include <QDir>
#include <QDropEvent>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPixmap>
#include <QUrl>
// C++
#include <optional>

namespace {

const QString savegameFilter = QStringLiteral("Savegames|*.ess|All files|*.*");

// The text height for which the window's positions and sizes are given.
constexpr int designTextHeight = 13;

// "MS Sans Serif" 8 pt bold, the font that the layout is given for. Where that face is
// missing, DejaVu Sans stands in: its text is as high (13 pixels at 96 dpi), so the window keeps
// its size, and its labels keep clear of each other.
// Only a face that is installed is named: a face that is not makes the font's lookup ask the
// system's font configuration for stand-ins. And only one face: with more than one, every lookup
// also asks it for the stand-ins of the first. Both cost the window's first paint time. An empty
// text means that none of the faces is installed.
QString firstInstalledFace(const QStringList &faces)
{
    const QStringList families = QFontDatabase::families();
    for (const QString &face : faces) {
        if (families.contains(face))
            return face;
    }
    return {};
}

QFont windowFont()
{
    QFont font;
    const QString face =
        firstInstalledFace({QStringLiteral("MS Sans Serif"), QStringLiteral("DejaVu Sans")});
    if (!face.isEmpty())
        font.setFamily(face);
    font.setPointSize(8);
    font.setBold(true);
    // Texts whose script needs no shaping, such as all of the window's own, are laid out
    // without it and so faster: that drops only kerning and ligatures. A path in a script that
    // needs shaping still gets it.
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}

// The numeric edits show up to 18 characters in boxes too narrow for them in the window's
// face, so they take a narrow face of the same size, in which every text they can show fits.
// Without one they keep the window's face and scroll what does not fit.
QFont displayFont(const QFont &windowFont)
{
    QFont font = windowFont;
    const QString face = firstInstalledFace(
        {QStringLiteral("Liberation Sans Narrow"), QStringLiteral("Arial Narrow")});
    if (!face.isEmpty())
        font.setFamily(face);
    return font;
}

} // namespace

TMain::TMain(const QStringList &arguments, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      FArguments(arguments)
{
    setObjectName(QStringLiteral("Main"));
    {
        const QFont font = windowFont();
        // Only while the controls are made: the boxes keep the application's font.
        const TApplicationFont windowFontMeanwhile(font);
        createForm(font);
        createCloseButton();
        createPathRows();
        createCommandButtons();
        createStatusRow();
        createValueRow();
        // Each edit has its font and place now; a style with wide frames needs more height.
        for (QLineEdit *edit : findChildren<QLineEdit *>(Qt::FindDirectChildrenOnly))
            growToShowWholeLine(edit);
        createLabels();
        createDialogs();
    }
    setTabOrders();
    connectHandlers();
    setAcceptDrops(true);
    // Errors of the start-up load are shown now, before the window appears; the window comes
    // up all the same.
    runGuarded([this] { FormCreate(this); });
}

TMain::~TMain()
{
    FormDestroy(this);
}

void TMain::createForm(const QFont &font)
{
    setWindowTitle(QStringLiteral("Tandrel"));
    setWindowIcon(mainIcon());

    setFont(font);
    FScale = double(QFontMetrics(font).height()) / designTextHeight;

    QPalette buttonFace = palette();
    buttonFace.setColor(QPalette::Window, buttonFace.color(QPalette::Button));
    setPalette(buttonFace);
    setAutoFillBackground(true);

    setFixedSize(qRound(632 * FScale), qRound(152 * FScale));
}

void TMain::place(QWidget *control, int left, int top, int width, int height) const
{
    control->setGeometry(qRound(left * FScale), qRound(top * FScale), qRound(width * FScale),
                         qRound(height * FScale));
}

namespace {

// A read-only edit box without a tab stop; its text can still be selected and copied.
QLineEdit *createDisplayBox(QWidget *parent, const QString &name, const QString &spokenName)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setAccessibleName(spokenName);
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::ClickFocus);
    return box;
}

TBitBtn *createButton(QWidget *parent, const QString &name, const QString &caption,
                      const TPicture &glyph, const TPicture &largeGlyph)
{
    auto *button = new TBitBtn(parent);
    button->setObjectName(name);
    button->setText(caption);
    button->setGlyph(picturePixmap(glyph), picturePixmap(largeGlyph));
    return button;
}

QLabel *createLabel(QWidget *parent, const QString &name, const QString &caption)
{
    auto *label = new QLabel(caption, parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

void TMain::createCloseButton()
{
    CloseButton = new TBitBtn(this);
    CloseButton->setObjectName(QStringLiteral("CloseButton"));
    CloseButton->setKind(bkClose);
    place(CloseButton, 552, 120, 75, 25);
}

void TMain::createPathRows()
{
    ebOpen = createDisplayBox(this, QStringLiteral("ebOpen"), tr("Savegame file"));
    place(ebOpen, 88, 20, 537, 21);
    OpenButton = createButton(this, QStringLiteral("OpenButton"), tr("&Open"), openButtonGlyph,
                              openButtonGlyphLarge);
    place(OpenButton, 8, 18, 73, 25);

    ebSave = createDisplayBox(this, QStringLiteral("ebSave"), tr("Output file"));
    place(ebSave, 88, 48, 537, 21);
    SaveButton = createButton(this, QStringLiteral("SaveButton"), tr("&Save"), saveButtonGlyph,
                              saveButtonGlyphLarge);
    SaveButton->setEnabled(false);
    place(SaveButton, 8, 46, 73, 25);
}

void TMain::createCommandButtons()
{
    FixMeButton = createButton(this, QStringLiteral("FixMeButton"), tr("&FixMe"), fixMeButtonGlyph,
                               fixMeButtonGlyphLarge);
    FixMeButton->setEnabled(false);
    place(FixMeButton, 8, 120, 73, 25);
}

void TMain::createStatusRow()
{
    ebStatus = createDisplayBox(this, QStringLiteral("ebStatus"), tr("Status"));
    place(ebStatus, 88, 76, 177, 21);
}

namespace {

// What sets one hexadecimal edit of the value row apart from the others. All stand in one row,
// 122 pixels down and 22 high.
struct THexDisplayRow
{
    TSpinHex *TMain::*field;
    const char *name;
    const char *spokenName;
    Displays::THexRange range;
    int maxLength; // 0: any length
    qint32 startValue;
    // Only the preset is the user's to change; the others are read-only displays without a tab
    // stop.
    bool userEdits;
    int left;
    int width;
};

constexpr int valueRowTop = 122;
constexpr int valueRowHeight = 22;

} // namespace

void TMain::createValueRow()
{
    // In the order in which the controls are made; equal bounds of the four bytes mean no
    // range: any 32-bit pattern is shown and read back unchanged.
    static const THexDisplayRow hexDisplays[] = {
        {&TMain::heByte, "heByte", QT_TR_NOOP("Byte"), Displays::ByteRange, Displays::ByteMaxLength,
         0, false, 224, 41},
        {&TMain::he4Bytes, "he4Bytes", QT_TR_NOOP("4 Bytes"), Displays::FourBytesRange, 0, 0, false,
         272, 89},
        {&TMain::heAddress, "heAddress", QT_TR_NOOP("Address"), Displays::AddressRange,
         Displays::AddressMaxLength, 0, false, 136, 81},
        {&TMain::hePreset, "hePreset", QT_TR_NOOP("Preset"), Displays::PresetRange,
         Displays::PresetMaxLength, Displays::DefaultPreset, true, 88, 41},
    };
    // The float display is made between the four bytes and the address.
    constexpr std::size_t floatDisplayPosition = 2;

    const QFont numbers = displayFont(font());
    for (std::size_t i = 0; i < std::size(hexDisplays); ++i) {
        if (i == floatDisplayPosition)
            createFloatDisplay(numbers);
        const THexDisplayRow &row = hexDisplays[i];
        auto *display = new TSpinHex(this);
        display->setObjectName(QLatin1String(row.name));
        display->setAccessibleName(tr(row.spokenName));
        if (!row.userEdits) {
            display->setReadOnly(true);
            display->setTabStop(false);
        }
        display->setMaxLength(row.maxLength);
        display->setMaxValue(row.range.max);
        display->setMinValue(row.range.min);
        display->setValue(row.startValue);
        display->setFont(numbers);
        place(display, row.left, valueRowTop, row.width, valueRowHeight);
        this->*row.field = display;
    }
}

void TMain::createFloatDisplay(const QFont &numbers)
{
    feBytes = new TFloatEdit(this);
    feBytes->setObjectName(QStringLiteral("feBytes"));
    feBytes->setAccessibleName(tr("Float"));
    feBytes->setReadOnly(true);
    feBytes->setTabStop(false);
    // The precision sets VSN as well, so VSN comes after it.
    feBytes->setFormat(Displays::FloatDisplay.format);
    feBytes->setPrecision(Displays::FloatDisplay.precision);
    feBytes->setDigits(Displays::FloatDisplay.digits);
    feBytes->setVSN(Displays::FloatDisplay.vsn);
    feBytes->setMinValue(Displays::FloatDisplay.min);
    feBytes->setMaxValue(Displays::FloatDisplay.max);
    feBytes->setFont(numbers);
    place(feBytes, 368, valueRowTop, 105, valueRowHeight);
}

void TMain::createLabels()
{
    struct LabelPlace
    {
        QLabel *TMain::*field;
        const char *name;
        const char *caption;
        int left;
        int top;
    };
    static const LabelPlace labels[] = {
        {&TMain::Label3, "Label3", QT_TR_NOOP("Filename:"), 88, 4},
        {&TMain::Label4, "Label4", QT_TR_NOOP("Status:"), 40, 80},
        {&TMain::Label1, "Label1", QT_TR_NOOP("First byte 49 and higher = stuck animation"), 280,
         76},
        {&TMain::Label2, "Label2", QT_TR_NOOP("First byte 40..48 = working animation"), 280, 92},
        {&TMain::lPreset, "lPreset", QT_TR_NOOP("Preset:"), 88, 106},
        {&TMain::lAddress, "lAddress", QT_TR_NOOP("Address:"), 136, 106},
        {&TMain::lByte, "lByte", QT_TR_NOOP("Byte:"), 224, 106},
        {&TMain::Label6, "Label6", QT_TR_NOOP("4 Bytes:"), 272, 106},
        {&TMain::Label5, "Label5", QT_TR_NOOP("Float:"), 368, 106},
    };
    for (const LabelPlace &entry : labels) {
        QLabel *label = createLabel(this, QLatin1String(entry.name), tr(entry.caption));
        // Labels size themselves to their text.
        label->adjustSize();
        label->move(qRound(entry.left * FScale), qRound(entry.top * FScale));
        this->*entry.field = label;
    }
}

void TMain::createDialogs()
{
    OpenDialog = new TOpenDialog(this);
    OpenDialog->setObjectName(QStringLiteral("OpenDialog"));
    OpenDialog->setFilter(savegameFilter);
    OpenDialog->setFilterIndex(2);
    OpenDialog->setOptions(ofPathMustExist | ofFileMustExist | ofShareAware | ofEnableSizing);

    SaveDialog = new TSaveDialog(this);
    SaveDialog->setObjectName(QStringLiteral("SaveDialog"));
    SaveDialog->setFilter(savegameFilter);
    SaveDialog->setFilterIndex(1);
    SaveDialog->setDefaultExt(QStringLiteral("ess"));
    SaveDialog->setOptions(ofOverwritePrompt | ofHideReadOnly | ofPathMustExist | ofShareAware |
                           ofNoReadOnlyReturn | ofEnableSizing);
}

void TMain::setTabOrders()
{
    // The Tab key stops only at the buttons and the preset; the displays are in the order too,
    // for a click puts the focus into them.
    QWidget *const order[] = {CloseButton, ebOpen,   OpenButton, ebSave,    SaveButton, FixMeButton,
                              heByte,      he4Bytes, feBytes,    heAddress, hePreset,   ebStatus};
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
    CloseButton->setFocus(Qt::OtherFocusReason);
}

void TMain::connectHandlers()
{
    connect(OpenButton, &TBitBtn::OnClick, this, guarded([this] { OpenButtonClick(OpenButton); }));
    connect(SaveButton, &TBitBtn::OnClick, this, guarded([this] { SaveButtonClick(SaveButton); }));
    connect(CloseButton, &TBitBtn::OnClick, this,
            guarded([this] { CloseButtonClick(CloseButton); }));
    connect(FixMeButton, &TBitBtn::OnClick, this,
            guarded([this] { FixMeButtonClick(FixMeButton); }));
}

namespace {

// The file a drop brings when it is one local file, as the open dialog would let it be chosen.
std::optional<QString> droppedFile(const QMimeData *data)
{
    if (!data || !data->hasUrls() || data->urls().size() != 1)
        return std::nullopt;
    const QUrl url = data->urls().constFirst();
    if (!url.isLocalFile())
        return std::nullopt;
    // With the system's separators, as the open dialog gives a name.
    const QString path = QDir::toNativeSeparators(url.toLocalFile());
    // A name that cannot be kept exactly is taken, so that the load says why it refuses it.
    if (isExactNativeName(path) && !QFileInfo(path).isFile())
        return std::nullopt;
    return path;
}

// The window only reads a dropped file, so it takes a drop as a copy (or a link) and never as
// a move, after which the source could delete the savegame.
bool takeAsCopy(QDropEvent *event)
{
    for (const Qt::DropAction action : {Qt::CopyAction, Qt::LinkAction}) {
        if (event->possibleActions() & action) {
            event->setDropAction(action);
            event->accept();
            return true;
        }
    }
    event->ignore();
    return false;
}

} // namespace

void TMain::dragEnterEvent(QDragEnterEvent *event)
{
    if (droppedFile(event->mimeData()))
        takeAsCopy(event);
    else
        event->ignore();
}

void TMain::dropEvent(QDropEvent *event)
{
    const std::optional<QString> path = droppedFile(event->mimeData());
    if (!path || !takeAsCopy(event)) {
        event->ignore();
        return;
    }
    // Opened once the drop has ended, so that the drag's source is not kept waiting while
    // the load's boxes are up.
    QMetaObject::invokeMethod(this, guarded([this, file = *path] { FormDropFile(this, file); }),
                              Qt::QueuedConnection);
}

void TMain::FormCreate(QObject *)
{
    FSaveSize = 0;
    FSaveData = std::make_unique<TMemoryStream>();

    if (FArguments.size() < 2)
        return;
    const QString &argument = FArguments.at(1);
    // An argument keeps the bytes of a name that is no valid UTF-8 (decodeNativeName); the window
    // works with names as text and cannot open such a file, and says so where one exists.
    if (!isValidUtf8Name(argument)) {
        if (pathExists(argument))
            throw TError(notUtf8Text(displayNativeName(argument)));
        return;
    }
    if (!QFileInfo(argument).isFile())
        return;
    openFile(argument);
}

void TMain::FormDestroy(QObject *)
{
    FSaveData.reset();
}

void TMain::OpenButtonClick(QObject *)
{
    clearForOpen();
    OpenDialog->setFileName(QString());
    if (!OpenDialog->Execute())
        return;
    openFile(OpenDialog->FileName());
}

void TMain::FormDropFile(QObject *, const QString &path)
{
    clearForOpen();
    openFile(path);
}

void TMain::clearForOpen()
{
    FSaveData->Clear();
    SaveButton->setEnabled(false);
    FixMeButton->setEnabled(false);
    ebStatus->clear();
}

QString TMain::notUtf8Text(const QString &shownPath) const
{
    return tr("Cannot open file %1: its name is not valid UTF-8 text, so it would name another "
              "file. Rename the file and open it again")
        .arg(shownPath);
}

void TMain::openFile(const QString &path)
{
    // Dropped names and arguments come as text too; the dialogs have refused such a name.
    if (!isExactNativeName(path))
        throw TError(notUtf8Text(path));
    FSaveFolder = ExtractFilePath(path);
    // The folder part and the name part give the path back unchanged; a relative path stays
    // relative.
    const QString shown = FSaveFolder + ExtractFileName(path);
    ebOpen->setText(shown);
    ebSave->setText(defaultOutputPath(shown));
    FReplaceConfirmed.clear();
    SaveButton->setEnabled(true);
    LoadSavegame();
}

void TMain::SaveButtonClick(QObject *)
{
    SaveDialog->setFileName(ebSave->text());
    if (!SaveDialog->Execute())
        return;
    const QString chosen = SaveDialog->FileName();
    ebSave->setText(chosen);
    // The dialog asks before it returns a file that exists.
    FReplaceConfirmed = QFileInfo::exists(chosen) ? chosen : QString();
}

void TMain::CloseButtonClick(QObject *)
{
    close();
}

void TMain::FixMeButtonClick(QObject *)
{
    const TOverrideCursor wait(Qt::WaitCursor);
    if (!mayWriteOutput()) {
        ebStatus->setText(tr("Write cancelled"));
        return;
    }
    patchSavegame(*this, *FSaveData);
}

bool TMain::mayWriteOutput()
{
    const QString output = ebSave->text();
    const qint32 address = heAddress->Value();
    // The patcher refuses an address outside the image by itself; and a replace that the user
    // confirmed in the Save dialog is not asked again.
    if (address < 0 || address >= FSaveData->Size() || output == FReplaceConfirmed)
        return true;
    // The byte as the patcher writes it: the preset, shown in the byte's display.
    const auto byte = quint8(Displays::hexValue(
        Displays::hexText(hePreset->Value(), Displays::ByteRange), Displays::ByteRange));
    // Nothing there, or no regular file, which the save refuses by itself; or the very repair.
    if (!QFileInfo(output).isFile() || holdsRepair(output, *FSaveData, address, byte))
        return true;

    // A copy repaired earlier may have been played on since: its progress is not replaced
    // without a word.
    const TOverrideCursor arrow(Qt::ArrowCursor);
    return MessageBox(tr("%1 exists and differs from this repair. Replace it?")
                          .arg(ExtractFileName(output)),
                      TApplication::Title(), MB_YESNO | MB_ICONQUESTION) == IDYES;
}

void TMain::LoadSavegame()
{
    const TOverrideCursor wait(Qt::WaitCursor);
    locateSavegameByte(*this, *FSaveData);
}

qint32 TMain::saveSize() const
{
    return FSaveSize;
}

void TMain::setSaveSize(qint32 size)
{
    FSaveSize = size;
}

QString TMain::openPath() const
{
    return ebOpen->text();
}

QString TMain::savePath() const
{
    return ebSave->text();
}

void TMain::setStatus(const QString &text)
{
    ebStatus->setText(text);
}

void TMain::setFixMeEnabled(bool enabled)
{
    FixMeButton->setEnabled(enabled);
}

void TMain::setSaveEnabled(bool enabled)
{
    SaveButton->setEnabled(enabled);
}

qint32 TMain::preset() const
{
    return hePreset->Value();
}

qint32 TMain::address() const
{
    return heAddress->Value();
}

void TMain::setAddress(qint32 value)
{
    heAddress->setValue(value);
}

qint32 TMain::byteValue() const
{
    return heByte->Value();
}

void TMain::setByteValue(qint32 value)
{
    heByte->setValue(value);
}

qint32 TMain::fourBytes() const
{
    return he4Bytes->Value();
}

void TMain::setFourBytes(qint32 value)
{
    he4Bytes->setValue(value);
}

void TMain::setFloatValue(double value)
{
    feBytes->setValue(value);
}

void TMain::messageBeep(quint32 sound)
{
    MessageBeep(sound);
}

bool TMain::showMessage(const QString &text, const QString &title)
{
    // The locator's box comes up in the middle of a load; while it waits for the user, the
    // wait cursor would tell the user to wait.
    const TOverrideCursor arrow(Qt::ArrowCursor);
    return MessageBox(text, title, MB_OK) == IDOK;
}
