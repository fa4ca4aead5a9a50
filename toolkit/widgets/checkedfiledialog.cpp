// SPDX-License-Identifier: MIT
#include "toolkit/widgets/checkedfiledialog.h"

#include "toolkit/core/nativename.h"
#include "toolkit/widgets/messagebox.h"

// Qt
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QTreeView>

namespace {

// Root may write anything, so the access check alone would call no file read-only; a missing
// write bit of the owner is the nearest thing this platform has to a read-only flag.
bool isReadOnly(const QFileInfo &info)
{
    return !info.isWritable() || !info.permission(QFileDevice::WriteOwner);
}

void warn(QWidget *parent, const QString &title, const QString &text)
{
    execPlainBox(QMessageBox::Warning, title, text, QMessageBox::Ok, parent);
}

} // namespace

TCheckedFileDialog::TCheckedFileDialog(QWidget *parent, TOpenOptions options)
    : QFileDialog(parent), FOptions(options)
{}

bool TCheckedFileDialog::refuses(const QString &path, QWidget *boxParent) const
{
    const QFileInfo file(path);
    // A folder is entered, not chosen.
    if (file.isDir())
        return false;
    const QFileInfo folder(file.absolutePath());
    const QString shownFolder = QDir::toNativeSeparators(folder.filePath());

    if (!isExactNativeName(path)) {
        warn(boxParent, windowTitle(),
             tr("%1\nThis name is not valid UTF-8 text, so it would name another file.\nPlease "
                "rename the file, or choose another name.")
                 .arg(QDir::toNativeSeparators(path)));
        return true;
    }
    if (FOptions.testFlag(ofPathMustExist) && !folder.isDir()) {
        warn(boxParent, windowTitle(),
             tr("%1\nFolder not found.\nPlease verify the correct path was given.")
                 .arg(shownFolder));
        return true;
    }
    if (FOptions.testFlag(ofNoReadOnlyReturn)) {
        if (file.exists() && isReadOnly(file)) {
            warn(boxParent, windowTitle(),
                 tr("%1 is read-only.\nPlease choose another file name.").arg(file.fileName()));
            return true;
        }
        if (folder.isDir() && isReadOnly(folder)) {
            warn(boxParent, windowTitle(),
                 tr("%1\nThe folder is write-protected.\nPlease choose another folder.")
                     .arg(shownFolder));
            return true;
        }
    }
    return false;
}

void TCheckedFileDialog::accept()
{
    // The platform's own dialog calls this once it has closed; its choice is checked after.
    if (usesWidgets()) {
        const QString path = selectedFiles().value(0);
        if (!path.isEmpty() && refuses(path, this))
            return;
    }
    QFileDialog::accept();
}

void TCheckedFileDialog::showEvent(QShowEvent *event)
{
    QFileDialog::showEvent(event);
    if (usesWidgets() && !FColumnsFitted)
        fitDetailColumns();
}

void TCheckedFileDialog::fitDetailColumns()
{
    auto *view = findChild<QTreeView *>(QStringLiteral("treeView"));
    auto *model = findChild<QFileSystemModel *>();
    if (!view || !model)
        return;
    FColumnsFitted = true;
    // The name column keeps its width: it is the one the user widens for long names.
    const auto fit = [view] {
        for (int column = 1; column < view->header()->count(); ++column)
            view->resizeColumnToContents(column);
    };
    // The sizes and types of a folder's entries are known once it is loaded.
    connect(model, &QFileSystemModel::directoryLoaded, view, fit);
    fit();
}
