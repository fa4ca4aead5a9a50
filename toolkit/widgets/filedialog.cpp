// SPDX-License-Identifier: MIT
#include "toolkit/widgets/filedialog.h"

#include "toolkit/widgets/checkedfiledialog.h"
#include "toolkit/widgets/filefilter.h"
#include "toolkit/widgets/messagebox.h"

// Qt
#include <QApplication>
#include <QDir>
#include <QFileInfo>

namespace {

// The entry of the dialog's selected filter, counted from 1, or 0 when it is none of them.
// Qt's widget dialog reports only the name when it hides the patterns.
int indexOf(const QList<TFilterEntry> &entries, const QString &selected)
{
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (entries[i].nameFilter == selected || entries[i].name == selected)
            return int(i) + 1;
    }
    return 0;
}

void propose(QFileDialog &dialog, const QString &fileName)
{
    if (fileName.isEmpty())
        return;
    const QFileInfo info(fileName);
    if (QFileInfo(info.absolutePath()).isDir())
        dialog.setDirectory(info.absolutePath());
    dialog.selectFile(info.fileName());
}

// The path with the default extension given to a file name that has none.
QString withDefaultExt(const QString &path, const QString &extension)
{
    const QFileInfo info(path);
    if (extension.isEmpty() || info.isDir() || info.fileName().contains(QLatin1Char('.')))
        return path;
    return path + QLatin1Char('.') + extension;
}

bool confirmReplace(QWidget *parent, const QString &title, const QString &path)
{
    return execPlainBox(QMessageBox::Warning, title,
                        QFileDialog::tr("%1 already exists.\nDo you want to replace it?")
                            .arg(QFileInfo(path).fileName()),
                        QMessageBox::Yes | QMessageBox::No, parent,
                        QMessageBox::No) == QMessageBox::Yes;
}

} // namespace

TFileDialog::TFileDialog(QFileDialog::AcceptMode mode, QWidget *owner) : QObject(owner), FMode(mode)
{}

QWidget *TFileDialog::dialogParent() const
{
    if (auto *owner = qobject_cast<QWidget *>(parent()))
        return owner->window();
    return QApplication::activeWindow();
}

bool TFileDialog::Execute()
{
    QWidget *parent = dialogParent();
    TCheckedFileDialog dialog(parent, FOptions);
    dialog.setAcceptMode(FMode);
    const bool mustExist = FMode == QFileDialog::AcceptOpen && FOptions.testFlag(ofFileMustExist);
    dialog.setFileMode(mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !FOptions.testFlag(ofOverwritePrompt));
    dialog.setOption(QFileDialog::HideNameFilterDetails);

    const QList<TFilterEntry> entries = filterEntries(FFilter);
    if (!entries.isEmpty()) {
        QStringList nameFilters;
        for (const TFilterEntry &entry : entries)
            nameFilters << entry.nameFilter;
        dialog.setNameFilters(nameFilters);
        dialog.selectNameFilter(nameFilters.value(FFilterIndex - 1, nameFilters.first()));
    }
    propose(dialog, FFileName);

    // The extension is given here rather than by the dialog: the platform's own dialog asks
    // whether to replace a file only for the name as typed, so a file that only the extension
    // names would be replaced without a question.
    while (dialog.exec() == QDialog::Accepted) {
        const QString chosen = dialog.selectedFiles().value(0);
        const QString path = withDefaultExt(chosen, FDefaultExt);
        const bool extended = path != chosen;
        if (extended && FOptions.testFlag(ofOverwritePrompt) && QFileInfo::exists(path) &&
            !confirmReplace(parent, dialog.windowTitle(), path))
            continue;
        if ((extended || !dialog.usesWidgets()) && dialog.refuses(path, parent))
            continue;
        FFileName = QDir::toNativeSeparators(path);
        if (const int index = indexOf(entries, dialog.selectedNameFilter()); index > 0)
            FFilterIndex = index;
        return true;
    }
    return false;
}
