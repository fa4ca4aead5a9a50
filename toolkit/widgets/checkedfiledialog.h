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

private:
    TOpenOptions FOptions;
};
