// SPDX-License-Identifier: MIT
#pragma once

#include "core/savegamefrontend.h"

// Qt
#include <QStringList>
#include <QWidget>
// C++
#include <memory>

class QDragEnterEvent;
class QDropEvent;
class QLabel;
class QLineEdit;
class TBitBtn;
class TFloatEdit;
class TMemoryStream;
class TOpenDialog;
class TSaveDialog;
class TSpinHex;

// The main window: the two paths with their dialogs, the status line, the preset and the four
// displays of the located byte, and the commands Open, Save, FixMe and Close.
//
// It owns the savegame image for the whole run and is the locator's and the patcher's front end:
// they read and write the image it hands them, and the paths, the status and the displays
// through it, so the values they pass between them are the values shown.
class TMain : public QWidget, private TSavegameFrontEnd
{
    Q_OBJECT

public:
    // arguments is the command line without Qt's own options, the program first; a first
    // argument that names an existing file is opened before the window is shown.
    explicit TMain(const QStringList &arguments, QWidget *parent = nullptr);
    ~TMain() override;

protected:
    // A drop of one local file opens it as a confirmed Open does; anything else is refused.
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    // Event handlers; each gets the object that raised the event and ignores it.
    void FormCreate(QObject *Sender);
    void FormDestroy(QObject *Sender);
    void OpenButtonClick(QObject *Sender);
    void SaveButtonClick(QObject *Sender);
    void CloseButtonClick(QObject *Sender);
    void FixMeButtonClick(QObject *Sender);
    void FormDropFile(QObject *Sender, const QString &path);
    void LoadSavegame();
    // Whether FixMe may write its copy: asks first where the output holds other bytes.
    bool mayWriteOutput();

    // Open's steps before its dialog, shared with a dropped file.
    void clearForOpen();
    // The load of a chosen, dropped or start-up file: both paths shown, Save enabled, then
    // LoadSavegame.
    void openFile(const QString &path);
    // Why a file whose name is not valid UTF-8 is not opened, naming it as shownPath.
    QString notUtf8Text(const QString &shownPath) const;

    void createForm(const QFont &font);
    // The close button first: it is the first control of the window, where the focus starts.
    void createCloseButton();
    void createPathRows();
    void createCommandButtons();
    void createStatusRow();
    void createValueRow();
    void createFloatDisplay(const QFont &numbers);
    void createLabels();
    void createDialogs();
    void setTabOrders();
    void connectHandlers();
    void place(QWidget *control, int left, int top, int width, int height) const;

    // TSavegameDisplays
    qint32 saveSize() const override;
    void setSaveSize(qint32 size) override;
    QString openPath() const override;
    QString savePath() const override;
    void setFixMeEnabled(bool enabled) override;
    void setSaveEnabled(bool enabled) override;
    qint32 preset() const override;
    qint32 address() const override;
    void setAddress(qint32 value) override;
    qint32 byteValue() const override;
    void setByteValue(qint32 value) override;
    qint32 fourBytes() const override;
    void setFourBytes(qint32 value) override;
    void setFloatValue(double value) override;
    // TSavegameNotices
    void setStatus(const QString &text) override;
    void messageBeep(quint32 sound) override;
    bool showMessage(const QString &text, const QString &title) override;

    QLineEdit *ebOpen = nullptr;
    QLineEdit *ebSave = nullptr;
    TOpenDialog *OpenDialog = nullptr;
    TSaveDialog *SaveDialog = nullptr;
    TBitBtn *OpenButton = nullptr;
    TBitBtn *SaveButton = nullptr;
    TBitBtn *CloseButton = nullptr;
    TBitBtn *FixMeButton = nullptr;
    TSpinHex *heAddress = nullptr;
    TSpinHex *heByte = nullptr;
    QLabel *lPreset = nullptr;
    QLabel *lAddress = nullptr;
    QLabel *lByte = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label3 = nullptr;
    TSpinHex *hePreset = nullptr;
    QLineEdit *ebStatus = nullptr;
    QLabel *Label4 = nullptr;
    TFloatEdit *feBytes = nullptr;
    QLabel *Label5 = nullptr;
    TSpinHex *he4Bytes = nullptr;
    QLabel *Label6 = nullptr;

    std::unique_ptr<TMemoryStream> FSaveData;
    qint32 FSaveSize = 0;
    QString FSaveFolder;
    // The output path whose replacing the user confirmed in the Save dialog, if any.
    QString FReplaceConfirmed;

    QStringList FArguments;
    // Positions and sizes are laid out for a font whose text is 13 pixels high.
    double FScale = 1.0;
};
