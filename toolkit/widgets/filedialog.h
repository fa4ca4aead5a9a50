// SPDX-License-Identifier: MIT
#pragma once

// Qt
#include <QFileDialog>
#include <QFlags>
#include <QObject>
#include <QString>

// What a file dialog lets the user choose.
enum TOpenOption : quint32
{
    // A typed path whose folder does not exist is refused with a warning; the dialog stays open.
    ofPathMustExist = 0x01,
    // Only an existing file can be chosen.
    ofFileMustExist = 0x02,
    // A file that another program holds open can be chosen. Linux does not lock files, so the
    // dialog never refuses one anyway.
    ofShareAware = 0x04,
    // The user can resize the dialog, which Qt's dialogs always allow.
    ofEnableSizing = 0x08,
    // Choosing an existing file asks whether to replace it.
    ofOverwritePrompt = 0x10,
    // No read-only check box. Qt's dialogs have none, with or without this option.
    ofHideReadOnly = 0x20,
    // A read-only file, or a file in a write-protected folder, is refused with a warning.
    ofNoReadOnlyReturn = 0x40,
};
Q_DECLARE_FLAGS(TOpenOptions, TOpenOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TOpenOptions)

// The common part of the open and the save dialog: a component of a window that shows a modal
// file dialog on Execute. The platform's own dialog is used where there is one, unless the
// application sets Qt::AA_DontUseNativeDialogs; the title is the dialog's default.
class TFileDialog : public QObject
{
    Q_OBJECT

public:
    // The chosen path after a confirmed dialog, in the platform's native form. Before Execute,
    // a path proposes its folder and name; an empty one proposes nothing.
    QString FileName() const { return FFileName; }
    void setFileName(const QString &fileName) { FFileName = fileName; }

    // Pairs of name and patterns, "Savegames|*.ess|All files|*.*"; the user sees the names.
    QString Filter() const { return FFilter; }
    void setFilter(const QString &filter) { FFilter = filter; }

    // The entry of Filter shown first, counted from 1; an index outside the entries shows the
    // first one. A confirmed dialog sets it to the entry the user confirmed with.
    int FilterIndex() const { return FFilterIndex; }
    void setFilterIndex(int index) { FFilterIndex = index; }

    // The extension, without its dot, given to a typed name that has none.
    QString DefaultExt() const { return FDefaultExt; }
    void setDefaultExt(const QString &extension) { FDefaultExt = extension; }

    TOpenOptions Options() const { return FOptions; }
    void setOptions(TOpenOptions options) { FOptions = options; }

    // Shows the dialog, owned by the owner's window or else the active window, and returns true
    // when the user confirmed a file, false when the dialog was cancelled.
    bool Execute();

protected:
    TFileDialog(QFileDialog::AcceptMode mode, QWidget *owner);

private:
    QWidget *dialogParent() const;

    QFileDialog::AcceptMode FMode;
    QString FFileName;
    QString FFilter;
    int FFilterIndex = 1;
    QString FDefaultExt;
    TOpenOptions FOptions = ofHideReadOnly | ofEnableSizing;
};
