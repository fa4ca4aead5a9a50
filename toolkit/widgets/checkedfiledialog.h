// SPDX-License-Identifier: MIT
#pragma once

#include "toolkit/widgets/filedialog.h"

// Qt
#include <QFileDialog>

// Qt's file dialog with the checks of the options that it does not make itself: a folder that
// must exist, and a read-only file or write-protected folder that must not be chosen. Whatever
// the options, it refuses a name that would not be kept exactly (isExactNativeName).
//
// It has no Q_OBJECT on purpose: Qt offers the platform's own dialog only to QFileDialog itself
// and to subclasses that keep its meta-object.
class TCheckedFileDialog : public QFileDialog
{
public:
    TCheckedFileDialog(QWidget *parent, TOpenOptions options);

    // Qt's widget dialog has a layout; the platform's own dialog builds none.
    bool usesWidgets() const { return layout() != nullptr; }

    // Shows the warning for a chosen path that the options refuse, over boxParent, and returns
    // true; returns false for an acceptable path.
    bool refuses(const QString &path, QWidget *boxParent) const;

    // QDialog API
    void accept() override;

protected:
    // QWidget API
    void showEvent(QShowEvent *event) override;

private:
    // Qt's widget dialog sizes the detail view's size, type and date columns for English
    // texts; a longer language's ("Verzeichnis", "122 Bytes") would be cut. They take the width
    // of their texts each time a folder is listed.
    void fitDetailColumns();

    TOpenOptions FOptions;
    bool FColumnsFitted = false;
};
