/*
 * Runs a modal file dialog, built anew for each Execute() from the options, filter, suffix and
 * file name held in the object. The choice is written back to FFileName and FFilterIndex only on
 * acceptance, so a cancelled dialog leaves both as they were. The next run therefore starts from
 * the last accepted file and filter.
 */
#include "toolkit/filedialog.h"

#include "toolkit/checkedfiledialog.h"
#include "toolkit/filefilter.h"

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
    // A folder that is gone is not set, but the file name is still proposed.
    if (QFileInfo(info.absolutePath()).isDir())
        dialog.setDirectory(info.absolutePath());
    dialog.selectFile(info.fileName());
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
    // ofFileMustExist counts only when opening; a save may name a new file.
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
        // FFilterIndex counts from 1, and one out of range falls back on the first filter: of
        // three, 2 selects the second, 0 or 4 the first.
        dialog.selectNameFilter(nameFilters.value(FFilterIndex - 1, nameFilters.first()));
    }
    dialog.setDefaultSuffix(FDefaultExt);
    propose(dialog, FFileName);

    while (dialog.exec() == QDialog::Accepted) {
        const QString path = dialog.selectedFiles().value(0);
        // A refused path brings the same dialog up again, and nothing is stored until one passes.
        if (!dialog.usesWidgets() && dialog.refuses(path, parent))
            continue;
        FFileName = QDir::toNativeSeparators(path);
        // An index of 0 means the filter was not recognised, and the former FFilterIndex stays.
        if (const int index = indexOf(entries, dialog.selectedNameFilter()); index > 0)
            FFilterIndex = index;
        return true;
    }
    return false;
}
